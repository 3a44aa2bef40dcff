#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace orn::engine {

// A component that receives the engine's notifications; every one is a no-op here.
// The engine catches what a notification throws, logs it as an error naming the
// behaviour, and goes on with the frame.
//
// Order: awake() when added, then onEnable() if it is active and enabled; start() once,
// on the first frame after it was added during which it is active and enabled, before
// its first update(); each frame update() on every behaviour, then lateUpdate(), then
// the routines; onDisable() whenever it stops being active and enabled (its own flag,
// its scene object or an ancestor going inactive, or destruction), then onDestroy().
class Behaviour : public Component {
public:
    std::string_view typeName() const override { return "Behaviour"; }
    bool isKindOf(std::string_view type) const override { return type == "Behaviour" || Component::isKindOf(type); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, not destroyed, and its scene object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Its start() has been called.
    bool hasStarted() const { return started_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationFocus(bool focused) {}
    virtual void onApplicationQuit() {}
    virtual void onLevelWasLoaded(int level) {}
    virtual void onTriggerEnter(SceneObject& other) {}
    virtual void onTriggerExit(SceneObject& other) {}

    // A routine is stepped once a frame, after lateUpdate(), until it returns false or
    // throws. A routine started during the routine pass is first stepped the next frame.
    // Routines stop whenever the behaviour stops being active and enabled (after
    // onDisable(), so destruction stops them too); enabling it again does not bring
    // them back. Starting one on a behaviour that is not active and enabled is refused
    // (logged, returns 0); ids are never 0.
    int startRoutine(std::function<bool()> step);
    void stopRoutine(int id);
    void stopAllRoutines();
    bool routineRunning(int id) const;

protected:
    // Once a frame after the routine pass, on every live behaviour: for timers a subclass keeps.
    virtual void stepTimers() {}
    void attached() override;
    void tearDown() override;

private:
    friend class Engine;
    friend class SceneObject;

    struct Routine {
        int id;
        std::function<bool()> step;  // moved out while it runs
        bool running = true;
    };

    // Sends onEnable()/onDisable() when isActiveAndEnabled() differs from what the
    // behaviour was last told.
    void refreshActivation();
    void stepRoutines();
    static void stop(Routine& routine);
    void dropStoppedRoutines();

    bool enabled_ = true;
    bool toldEnabled_ = false;
    bool started_ = false;
    bool steppingRoutines_ = false;
    int nextRoutineId_ = 1;
    std::vector<Routine> routines_;
};

}  // namespace orn::engine
