/*
 * Passes string messages from any thread to components on the main thread. post() appends to one
 * locked queue; deliverPending() takes the whole queue, runs it through the event record and hands
 * each message to the receivers on the named object. The lock is not held while receivers run, so
 * a receiver may post again, and that message waits for the next delivery.
 */
#include "engine/scene/send_message.h"

#include <deque>
#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/record/input_events.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace orn::engine {

namespace {

struct Pending {
    std::string object, method, text;
};

struct Queue {
    std::mutex lock;
    std::deque<Pending> messages;
    bool dropping = false;  // since the last delivery
};

Queue& queue() {
    static Queue q;
    return q;
}

void deliver(const Pending& m) {
    auto target = SceneObject::find(m.object);
    bool taken = false;
    if (target) {
        auto components = target->components();  // a receiver may add or remove components
        for (const auto& component : components) {
            auto* receiver = dynamic_cast<MessageReceiver*>(component.get());
            auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            // A receiver that is not a Behaviour has no enabled state to check here and gets the
            // message regardless.
            if (!receiver || (behaviour && !behaviour->isActiveAndEnabled())) continue;
            if (behaviour) {
                // A receiver that threw had the method: the failure is logged, not "no receiver".
                if (!Engine::instance().deliver(*behaviour, m.method,
                                                [&] { taken |= receiver->receiveMessage(m.method, m.text); }))
                    taken = true;
            } else
                taken |= receiver->receiveMessage(m.method, m.text);
        }
    }
    // Reached both when no object has the name and when no component took the method.
    if (!taken) Log::warning(fmt::format("SendMessage: no receiver for {}.{}", m.object, m.method));
}

}  // namespace

void SendMessage::post(std::string objectName, std::string method, std::string text) {
    {
        std::lock_guard guard(queue().lock);
        Queue& q = queue();
        if (q.messages.size() < maxPending) {
            q.messages.push_back({std::move(objectName), std::move(method), std::move(text)});
            return;
        }
        // The exchange returns the old flag: the first dropped message gets past this line and is
        // logged, later ones return silently. The strings are still intact there, as they are
        // moved only when queued.
        if (std::exchange(q.dropping, true)) return;
    }
    Log::error(fmt::format("SendMessage: {} messages wait already; dropping more until the next frame (first: {}.{})",
                           maxPending, objectName, method));
}

void SendMessage::deliverPending() {
    std::deque<Pending> due;
    {
        std::lock_guard guard(queue().lock);
        // Swapping empties the queue in one short step, so posting threads are not held up by
        // delivery.
        due.swap(queue().messages);
        queue().dropping = false;
    }
    // The platform side's messages are outside input: a recorded run keeps them.
    record::passEvents(
        record::Kind::PlatformMessage, 12, due,
        [](record::PayloadWriter& w, const Pending& m) { w.str(m.object).str(m.method).str(m.text); },
        [](record::PayloadReader& r) {
            // Must read the fields in the order the writer above puts them.
            Pending m;
            m.object = r.str();
            m.method = r.str();
            m.text = r.str();
            return m;
        });
    for (const auto& m : due) deliver(m);
}

void SendMessage::reset() {
    std::lock_guard guard(queue().lock);
    queue().messages.clear();
    queue().dropping = false;
}

}  // namespace orn::engine
