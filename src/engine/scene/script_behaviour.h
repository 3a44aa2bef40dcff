#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/message_argument.h"
#include "engine/scene/routine_handle.h"
#include "engine/scene/routine_source.h"

namespace orn::engine {

// A behaviour whose methods are called by name: by invoke timers, by routines started by
// method name and by messages sent to its scene object. A subclass says which methods it
// has; this base has none.
//
// Invoke timers run on scaled engine time and fire after the routine pass of the frame in
// which they fall due, in the order they were set, while the behaviour is active and
// enabled (a disabled one keeps its timers; they fire once it is enabled again). A repeating
// one fires at most once a frame. A timer whose method is missing logs a warning when due.
class ScriptBehaviour : public Behaviour {
public:
    std::string_view typeName() const override { return "ScriptBehaviour"; }
    bool isKindOf(std::string_view type) const override {
        return type == "ScriptBehaviour" || Behaviour::isKindOf(type);
    }

    // Calls the method with the argument (null for none); false when there is no such method.
    virtual bool callNamedMethod(std::string_view method, const MessageArgument* argument) { return false; }
    // The method as a routine source, to be stepped from its start; null when there is no such method.
    virtual std::shared_ptr<RoutineSource> namedMethodRoutine(std::string_view method,
                                                              const MessageArgumentPtr& argument) {
        return nullptr;
    }

    bool useGUILayout() const { return useGUILayout_; }
    void setUseGUILayout(bool use) { useGUILayout_ = use; }

    // Negative times count as 0; a repeat rate must be positive (std::invalid_argument).
    void invoke(std::string method, float time);
    void invokeRepeating(std::string method, float time, float repeatRate);
    bool isInvoking() const { return !invocations_.empty(); }
    bool isInvoking(std::string_view method) const;
    void cancelInvoke() { invocations_.clear(); }
    void cancelInvoke(std::string_view method);

    // The source is stepped once at once, then once a frame after lateUpdate() (see
    // Behaviour::startRoutine). Null, logged, when the behaviour is not active and enabled
    // or (by name) has no such method.
    std::shared_ptr<RoutineHandle> startRoutine(std::shared_ptr<RoutineSource> source);
    std::shared_ptr<RoutineHandle> startRoutine(std::string_view method, MessageArgumentPtr argument = nullptr);
    using Behaviour::startRoutine;
    // Stops the routine of the handle (when it is one of this behaviour's), every routine
    // stepping the enumerator, or every routine started by that method name.
    void stopRoutine(const RoutineHandle& handle);
    void stopRoutine(const RoutineSource& source);
    void stopRoutine(std::string_view method);
    using Behaviour::stopRoutine;

protected:
    void stepTimers() override;

private:
    struct Invocation {
        long serial;
        std::string method;
        double due;
        float repeatRate;  // 0: fires once
    };
    // What a running routine was started from, so that it can be stopped by it.
    struct Origin {
        int id;
        std::string method;  // empty when started from an enumerator
        const void* source;
    };

    void schedule(std::string method, float time, float repeatRate);
    // Active and enabled; logs the refusal otherwise.
    bool startable() const;
    std::shared_ptr<RoutineHandle> start(std::shared_ptr<RoutineSource> source, std::string method);
    template <class Match>
    void stopWhere(Match&& match);

    std::vector<Invocation> invocations_;
    std::vector<Origin> origins_;
    long nextSerial_ = 1;
    bool useGUILayout_ = true;
};

}  // namespace orn::engine
