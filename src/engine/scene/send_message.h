#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orn::engine {

// A component that takes string messages addressed to its scene object by method name.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // False when this component has no method of that name.
    virtual bool receiveMessage(std::string_view method, const std::string& text) = 0;
};

// Messages from outside the engine (the platform's side of the app) to a named scene
// object. post() is safe from any thread; the engine delivers what was posted at the
// start of the next frame, before any update, to every active MessageReceiver on the
// first active object of that name. A message that nobody takes is logged and dropped.
// At most maxPending messages wait: past that a flooding sender's messages are dropped,
// with one logged error until the queue has been delivered again.
class SendMessage {
public:
    static constexpr std::size_t maxPending = 4096;

    static void post(std::string objectName, std::string method, std::string text);
    // Main thread: delivers the queued messages (Engine::step calls it).
    static void deliverPending();
    // Drops what is queued (Engine::reset).
    static void reset();
};

}  // namespace orn::engine
