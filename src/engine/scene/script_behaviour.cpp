/*
 * Keeps two lists for a behaviour: timers that call a method by name once their due time has
 * passed, and records of which method name or source each running routine came from. Timers enter
 * through schedule() and are fired, re-set or erased by stepTimers(). A routine takes its first
 * step inside start(), and only one that wants to go on is handed to Behaviour for the later
 * steps. Stopping by name or source searches the records for matching ids and stops those.
 */
#include "engine/scene/script_behaviour.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace orn::engine {

namespace {
// Sums of float frame times drift below the exact due time.
constexpr double kDueSlack = 1e-6;
}  // namespace

void ScriptBehaviour::invoke(std::string method, float time) { schedule(std::move(method), time, 0); }

void ScriptBehaviour::invokeRepeating(std::string method, float time, float repeatRate) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(repeatRate > 0))
        throw std::invalid_argument(fmt::format("InvokeRepeating: repeat rate {} is not positive", repeatRate));
    schedule(std::move(method), time, repeatRate);
}

void ScriptBehaviour::schedule(std::string method, float time, float repeatRate) {
    if (!std::isfinite(time)) throw std::invalid_argument(fmt::format("Invoke: time {} is not finite", time));
    invocations_.push_back({nextSerial_++, std::move(method), Time::time() + std::max(time, 0.0f), repeatRate});
}

bool ScriptBehaviour::isInvoking(std::string_view method) const {
    return std::any_of(invocations_.begin(), invocations_.end(),
                       [&](const Invocation& i) { return i.method == method; });
}

void ScriptBehaviour::cancelInvoke(std::string_view method) {
    std::erase_if(invocations_, [&](const Invocation& i) { return i.method == method; });
}

void ScriptBehaviour::stepTimers() {
    if (invocations_.empty() || !isActiveAndEnabled()) return;
    const double now = Time::time() + kDueSlack;
    // Serials rather than iterators or indices, because a called method may change invocations_. A
    // timer set during these calls is not in the list and waits for a later pass, even with time
    // 0.
    std::vector<long> due;
    for (const Invocation& i : invocations_)
        if (i.due <= now) due.push_back(i.serial);
    Engine& engine = Engine::instance();
    // A call may cancel, add or re-set timers, or disable the behaviour.
    for (long serial : due) {
        // The due timers not reached yet stay untouched in invocations_, so they fire after
        // re-enabling.
        if (!isActiveAndEnabled()) return;
        auto it = std::find_if(invocations_.begin(), invocations_.end(),
                               [&](const Invocation& i) { return i.serial == serial; });
        if (it == invocations_.end()) continue;
        // Copied because the erase below, or the call itself, can destroy the stored string.
        const std::string method = it->method;
        // Counts from the old due time, not from now, so the rhythm holds. Due at 1.0 with rate
        // 0.5 and a frame at 1.8: it fires once and is due at 1.5, so the next frame fires it
        // again.
        if (it->repeatRate > 0)
            it->due += it->repeatRate;
        else
            invocations_.erase(it);
        // Starts true so that a method that throws is not also reported as missing.
        bool found = true;
        engine.deliver(*this, method, [&] { found = callNamedMethod(method, nullptr); });
        if (!found) Log::warning(fmt::format("Trying to Invoke method: {}.{} couldn't be called.", name(), method));
    }
}

std::shared_ptr<RoutineHandle> ScriptBehaviour::startRoutine(std::shared_ptr<RoutineSource> source) {
    if (!source) throw std::invalid_argument("StartRoutine: no enumerator");
    return start(std::move(source), {});
}

std::shared_ptr<RoutineHandle> ScriptBehaviour::startRoutine(std::string_view method, MessageArgumentPtr argument) {
    if (!startable()) return nullptr;
    auto source = namedMethodRoutine(method, argument);
    if (!source) {
        Log::error(
            fmt::format("Routine '{}' couldn't be started: {} on '{}' has no such method", method, typeName(), name()));
        return nullptr;
    }
    return start(std::move(source), std::string(method));
}

bool ScriptBehaviour::startable() const {
    if (isActiveAndEnabled()) return true;
    Log::warning(fmt::format("Routine not started: {} on '{}' is not active and enabled", typeName(), name()));
    return false;
}

std::shared_ptr<RoutineHandle> ScriptBehaviour::start(std::shared_ptr<RoutineSource> source, std::string method) {
    if (!startable()) return nullptr;
    // Routines that ended by themselves leave their records behind; they are cleared out here.
    std::erase_if(origins_, [this](const Origin& o) { return !routineRunning(o.id); });
    bool goOn = false;
    Engine::instance().deliver(*this, "a routine", [&] { goOn = source->moveNext(); });
    int id = 0;
    if (goOn) {
        // Read before the source is moved into the stepping function below.
        const void* identity = source->identity();
        id = Behaviour::startRoutine([source = std::move(source)] { return source->moveNext(); });
        if (id) origins_.push_back({id, std::move(method), identity});
    }
    // A routine that finished in its first step gets a handle with id 0, which stopRoutine()
    // ignores.
    return std::make_shared<RoutineHandle>(instanceId(), id);
}

template <class Match>
void ScriptBehaviour::stopWhere(Match&& match) {
    // The ids are gathered first, so no loop over origins_ is running while routines are being
    // stopped.
    std::vector<int> ids;
    for (const Origin& o : origins_)
        if (match(o)) ids.push_back(o.id);
    for (int id : ids) Behaviour::stopRoutine(id);
    std::erase_if(origins_, [this](const Origin& o) { return !routineRunning(o.id); });
}

void ScriptBehaviour::stopRoutine(const RoutineHandle& handle) {
    if (handle.behaviourId() == instanceId() && handle.id()) Behaviour::stopRoutine(handle.id());
}

void ScriptBehaviour::stopRoutine(const RoutineSource& source) {
    stopWhere([identity = source.identity()](const Origin& o) { return o.source == identity; });
}

void ScriptBehaviour::stopRoutine(std::string_view method) {
    // Routines started from an enumerator carry an empty name, so an empty argument must not match
    // them.
    stopWhere([method](const Origin& o) { return !o.method.empty() && o.method == method; });
}

}  // namespace orn::engine
