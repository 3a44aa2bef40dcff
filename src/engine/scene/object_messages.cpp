/*
 * Delivers a named message to the components of one scene object, of it and its ancestors, or of
 * it and its descendants. The three public functions share deliverTo() for a single object and
 * collect whether anything took the message. require() turns an untaken message into an exception
 * when the options ask for a receiver.
 */
#include "engine/scene/object_messages.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/script_behaviour.h"
#include "engine/scene/send_message.h"
#include "engine/scene/transform.h"

namespace orn::engine {

namespace {

// Whether a component of `object` took the message.
bool deliverTo(SceneObject& object, std::string_view method, const MessageArgument* argument) {
    if (!Object::exists(&object) || !object.activeInHierarchy()) return false;
    bool taken = false;
    auto components = object.components();  // a method may add or remove components
    for (const auto& component : components) {
        // The list is a copy, so it can still hold a component that an earlier method destroyed.
        if (!Object::exists(component)) continue;
        if (auto* behaviour = dynamic_cast<ScriptBehaviour*>(component.get())) {
            bool found = true;  // a method that threw was found
            Engine::instance().deliver(*behaviour, method,
                                       [&] { found = behaviour->callNamedMethod(method, argument); });
            // A script without the method falls through and may still take the message as a
            // MessageReceiver.
            if (found) {
                taken = true;
                continue;
            }
        }
        auto* receiver = dynamic_cast<MessageReceiver*>(component.get());
        const std::string* text = argument ? argument->text() : nullptr;
        // A receiver takes text only, so an argument that is not a string skips it. With no
        // argument at all it is called with an empty string.
        if (!receiver || (argument && !text)) continue;
        const std::string none;
        auto receive = [&] { taken |= receiver->receiveMessage(method, text ? *text : none); };
        // A receiver that is not a Behaviour is called directly, so what it throws reaches the
        // sender.
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
            // When receiveMessage() throws, the assignment to taken inside the lambda never
            // happens, so a false result from deliver() is counted as taken here.
            if (!Engine::instance().deliver(*behaviour, method, receive)) taken = true;
        } else
            receive();
    }
    return taken;
}

bool broadcast(SceneObject& object, std::string_view method, const MessageArgument* argument) {
    // An inactive object ends its whole branch, since nothing below it is active in the hierarchy
    // either.
    if (!Object::exists(&object) || !object.activeInHierarchy()) return false;
    bool taken = deliverTo(object, method, argument);
    // Children are looked up by index afresh: a method may reparent or destroy them.
    for (int i = 0; i < object.transform().childCount(); ++i)
        if (Transform* child = object.transform().child(i)) taken |= broadcast(child->sceneObject(), method, argument);
    return taken;
}

// Called after delivery has finished, so the exception reports the outcome and does not cut the
// delivery short.
void require(bool taken, const char* operation, std::string_view method, SendMessageOptions options) {
    if (!taken && options == SendMessageOptions::RequireReceiver)
        throw std::runtime_error(fmt::format("{} {} has no receiver!", operation, method));
}

}  // namespace

void sendMessage(SceneObject& target, std::string_view method, const MessageArgument* argument,
                 SendMessageOptions options) {
    require(deliverTo(target, method, argument), "SendMessage", method, options);
}

void sendMessageUpwards(SceneObject& target, std::string_view method, const MessageArgument* argument,
                        SendMessageOptions options) {
    bool taken = false;
    auto object = target.sharedAs<SceneObject>();
    while (object) {
        // An inactive object takes nothing, but the walk goes on to its parent. A message already
        // taken still travels further up.
        taken |= deliverTo(*object, method, argument);
        // Checked again after delivery because a method may have destroyed the object, which ends
        // the walk. The shared pointer keeps it valid for this test.
        Transform* parent = Object::exists(object.get()) ? object->transform().parent() : nullptr;
        object = parent ? parent->sceneObjectPtr() : nullptr;
    }
    require(taken, "SendMessageUpwards", method, options);
}

void broadcastMessage(SceneObject& target, std::string_view method, const MessageArgument* argument,
                      SendMessageOptions options) {
    require(broadcast(target, method, argument), "BroadcastMessage", method, options);
}

}  // namespace orn::engine
