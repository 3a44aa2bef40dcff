#pragma once

#include <string_view>

#include "engine/scene/message_argument.h"

namespace orn::engine {

class SceneObject;

enum class SendMessageOptions { RequireReceiver = 0, DontRequireReceiver = 1 };

// Calls a method by name on the components of scene objects: sendMessage on those of the
// target, sendMessageUpwards on the target's and then each ancestor's, broadcastMessage on
// the target's and every descendant's (depth first, children in order). Only objects active
// in the hierarchy are reached; on them every live ScriptBehaviour that has the method is
// called, enabled or not, and a MessageReceiver without that method takes the message when
// the argument is absent (as an empty text) or a string. What a method throws is logged and
// counts as received. With RequireReceiver, no receiver at all is an error
// (std::runtime_error "SendMessage <method> has no receiver!", named after the operation).
void sendMessage(SceneObject& target, std::string_view method, const MessageArgument* argument,
                 SendMessageOptions options);
void sendMessageUpwards(SceneObject& target, std::string_view method, const MessageArgument* argument,
                        SendMessageOptions options);
void broadcastMessage(SceneObject& target, std::string_view method, const MessageArgument* argument,
                      SendMessageOptions options);

}  // namespace orn::engine
