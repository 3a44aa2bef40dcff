/*
 * Tells a behaviour when it wakes, turns on or off and is destroyed, and steps its routines.
 * Changes of state go through refreshActivation, which compares the present state with the one
 * last told, so onEnable and onDisable alternate. Callbacks and routine steps run through
 * Engine::deliver. Routines start only while the behaviour is active and enabled, and turning it
 * off stops them all.
 */
#include "engine/scene/behaviour.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene/scene_object.h"

namespace orn::engine {

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled || !exists(this)) return;
    enabled_ = enabled;
    refreshActivation();
}

bool Behaviour::isActiveAndEnabled() const {
    if (!enabled_ || !exists(this) || beingDestroyed()) return false;
    const auto owner = sceneObjectPtr();
    return owner && owner->activeInHierarchy();
}

void Behaviour::attached() {
    Engine& engine = Engine::instance();
    engine.behaviours_.add(sharedAs<Behaviour>());
    // awake comes before the first onEnable, and is delivered even to a disabled behaviour.
    engine.deliver(*this, "awake", [this] { awake(); });
    refreshActivation();
}

void Behaviour::tearDown() {
    refreshActivation();  // isActiveAndEnabled() is false from here on: onDisable
    Engine::instance().deliver(*this, "onDestroy", [this] { onDestroy(); });
    Component::tearDown();
}

void Behaviour::refreshActivation() {
    const bool now = isActiveAndEnabled();
    if (now == toldEnabled_) return;
    // Recorded before the callback, so a callback that switches the behaviour again compares
    // against the new state.
    toldEnabled_ = now;
    Engine& engine = Engine::instance();
    if (now) {
        engine.deliver(*this, "onEnable", [this] { onEnable(); });
    } else {
        engine.deliver(*this, "onDisable", [this] { onDisable(); });
        stopAllRoutines();
    }
}

int Behaviour::startRoutine(std::function<bool()> step) {
    if (!step) return 0;
    if (!isActiveAndEnabled()) {
        Log::warning(fmt::format("Routine not started: {} on '{}' is not active and enabled", typeName(), name()));
        return 0;
    }
    const int id = nextRoutineId_++;
    routines_.push_back({id, std::move(step), true});
    return id;
}

void Behaviour::stopRoutine(int id) {
    for (Routine& routine : routines_)
        if (routine.id == id) stop(routine);
    dropStoppedRoutines();
}

void Behaviour::stopAllRoutines() {
    for (Routine& routine : routines_) stop(routine);
    dropStoppedRoutines();
}

void Behaviour::stop(Routine& routine) {
    routine.running = false;
    routine.step = nullptr;  // releases what the routine captured now
}

// False both for a routine that has ended and for an id that is not in the list.
bool Behaviour::routineRunning(int id) const {
    for (const Routine& routine : routines_)
        if (routine.id == id) return routine.running;
    return false;
}

void Behaviour::dropStoppedRoutines() {
    // While stepping, entries stay in place so the walk's indices hold.
    if (steppingRoutines_) return;
    std::erase_if(routines_, [](const Routine& routine) { return !routine.running; });
}

void Behaviour::stepRoutines() {
    if (routines_.empty() || !isActiveAndEnabled()) return;
    Engine& engine = Engine::instance();
    steppingRoutines_ = true;
    // Fixed before the walk: routines started by a step are appended beyond it and wait for the
    // next call.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && isActiveAndEnabled(); ++i) {
        if (!routines_[i].running) continue;
        // Held outside the list while it runs: the step may stop itself, start other
        // routines (the list may reallocate) or disable the behaviour.
        std::function<bool()> step = std::move(routines_[i].step);
        // Stays false if the step does not finish, which ends the routine.
        bool goOn = false;
        engine.deliver(*this, "a routine", [&] { goOn = step(); });
        // Looked up again after the step, since a reference taken earlier could dangle once the
        // list has grown.
        Routine& routine = routines_[i];
        // A step that stopped its own routine has cleared running, so returning true does not
        // revive it.
        if (goOn && routine.running)
            routine.step = std::move(step);
        else
            routine.running = false;
    }
    // Must be cleared first, or dropStoppedRoutines would return without removing anything.
    steppingRoutines_ = false;
    dropStoppedRoutines();
}

}  // namespace orn::engine
