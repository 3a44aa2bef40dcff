#pragma once

#include <memory>
#include <string>

#include "engine/host_object.h"

namespace orn::engine {

// The value a message, an invoke or a routine hands to the method it calls. The engine
// carries it without looking inside; the script host fills it with a value of its own.
class MessageArgument : public HostObject {
public:
    // The value as text when it is a string (what a MessageReceiver takes); null otherwise.
    virtual const std::string* text() const = 0;
};
using MessageArgumentPtr = std::shared_ptr<const MessageArgument>;

}  // namespace orn::engine
