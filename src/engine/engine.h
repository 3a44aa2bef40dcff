#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/object_list.h"
#include "engine/scene/object_registry.h"

namespace orn::engine {

class Behaviour;
class Object;
class SceneObject;

struct RunOptions {
    int frames = -1;  // negative: until Application::quit
    float fps = 30;   // frames per second; <= 0 falls back to 30 (logged)
    // Paces the frames in wall time at the rate (sleeping between them); the frame time
    // stays the fixed step either way.
    bool realtime = false;
    // Asked before each frame; false ends the run as a quit does (for a stop request).
    std::function<bool()> beforeFrame = nullptr;
};

// The process-wide engine: the object table, the frame loop and the broadcasts.
// Main thread only.
class Engine {
public:
    static Engine& instance();

    // Destroys every object (with their notifications) and restores the fresh state of
    // the engine, Time, Input, Application, the navigation mesh, the render settings and
    // the log history; Random is seeded anew; the preferences are read again when next
    // used (unsaved changes are dropped).
    // Refused (logged) while the engine is running something.
    void reset();

    // One frame: advance Time, latch input, deliver the posted SendMessage messages, start() the behaviours due, advance the
    // physics world by the frame time (its fixed steps send the trigger entries and exits),
    // update() then lateUpdate() on every started active-and-enabled behaviour in creation order, step the routines and
    // the timers, run the GUI pass (and the gizmo pass in editor mode; gui/gui_pass.h), then destroy what destroy()
    // asked for during the frame and what destroyAfter() has come due for. A negative or non-finite dt counts as 0
    // (logged); a call from inside a frame is refused (logged).
    void step(float dtSeconds);

    // Steps frames until options.frames have run, Application::quit was called or
    // beforeFrame said stop, at a fixed dt of 1/fps, with realtime sleeping to the rate
    // in between. Either way it ends with quitApplication(). Returns the quit code, 0 when
    // the frames ran out or the run was stopped; a call from inside a frame is refused
    // (logged, returns 1).
    int run(const RunOptions& options);

    // Broadcasts onApplicationPause / onApplicationFocus to every live behaviour
    // (enabled or not) when the state changes.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void setFocus(bool focused);
    bool focused() const { return focused_; }
    // Broadcasts onApplicationQuit to every live behaviour, then saves the preferences.
    void quitApplication();

    // At once, even during a frame: destroys every root scene object that does not
    // survive scene changes, then sends onLevelWasLoaded(index) to every live behaviour.
    void loadScene(int index);
    int loadedSceneIndex() const { return sceneIndex_; }
    // Changes with every load, so a scene value from before a load no longer matches.
    int sceneLoadCount() const { return sceneLoads_; }

    // Calls visit(SceneObject&) on every live scene object, in creation order.
    template <class Visit>
    void forEachSceneObject(Visit&& visit) const {
        sceneObjects_.forEachLive(visit);
    }

    // True from the first step() (or run()) on, until reset().
    bool isPlaying() const { return playing_; }
    bool inFrame() const { return inFrame_; }

    // For trigger volumes: onTriggerEnter/onTriggerExit(other) to the active and enabled
    // behaviours of receiver.
    void sendTriggerEnter(SceneObject& receiver, SceneObject& other);
    void sendTriggerExit(SceneObject& receiver, SceneObject& other);

    // While one is alive the engine counts as busy, so destroy() waits; the pending
    // destructions run when the outermost scope ends. Every frame, notification and
    // destruction runs inside one; the host may open one around its own passes.
    class WorkScope {
    public:
        explicit WorkScope(Engine& engine) : engine_(engine) { ++engine_.busyDepth_; }
        ~WorkScope() { engine_.endWork(); }
        WorkScope(const WorkScope&) = delete;
        WorkScope& operator=(const WorkScope&) = delete;

    private:
        Engine& engine_;
    };
    bool busy() const { return busyDepth_ > 0; }
    // How often the frame lists have shed their destroyed objects: once per outermost
    // scope that destroyed anything.
    std::size_t compactionCount() const { return compactions_; }

    // Runs one notification of target: what it throws is logged as an error naming the
    // behaviour and the notification, and the caller goes on. Returns false when it threw.
    template <class Call>
    bool deliver(Behaviour& target, std::string_view notification, Call&& call) {
        WorkScope work(*this);
        try {
            call();
            return true;
        } catch (...) {
            reportFailure(target, notification, std::current_exception());
            return false;
        }
    }

private:
    friend class Object;
    friend class SceneObject;
    friend class Behaviour;
    friend void destroy(std::shared_ptr<Object> object, bool allowDestroyingAssets);
    friend void destroyAfter(std::shared_ptr<Object> object, float delaySeconds, bool allowDestroyingAssets);
    friend void destroyImmediate(std::shared_ptr<Object> object, bool allowDestroyingAssets);

    Engine() = default;

    void endWork();
    void runDestroys();
    // Moves the timed destructions whose time has come to the frame's pending ones.
    void queueDueDestroys();
    void reportFailure(Behaviour& target, std::string_view notification, std::exception_ptr failure);
    template <class Notify>
    void broadcast(Notify&& notify);
    void framePass(std::string_view notification, void (Behaviour::*notify)());
    void sendToActive(SceneObject& receiver, std::string_view notification, void (Behaviour::*notify)(SceneObject&),
                      SceneObject& other);

    ObjectRegistry objects_;
    ObjectList<SceneObject> sceneObjects_;
    ObjectList<Behaviour> behaviours_;
    std::vector<std::shared_ptr<Object>> pendingDestroys_;
    struct TimedDestroy {
        double due;  // Time::time()
        std::weak_ptr<Object> object;
    };
    std::vector<TimedDestroy> timedDestroys_;
    int busyDepth_ = 0;
    std::size_t compactions_ = 0;
    bool destroyedSinceCompaction_ = false;
    bool inFrame_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool focused_ = true;
    int sceneIndex_ = 0;
    int sceneLoads_ = 0;
};

}  // namespace orn::engine
