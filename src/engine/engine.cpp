/*
 * Runs the frame loop, the lifecycle broadcasts and the deferred destruction of objects. step()
 * takes one frame through its phases in a fixed order, and run() repeats it with a fixed frame
 * time. Start, update and the application notifications go through deliver(), so an exception from
 * one behaviour is logged and the others still run. Nested WorkScopes share busyDepth_:
 * destructions wait in pendingDestroys_ until the outermost scope ends, which carries them out and
 * then compacts the object lists.
 */
#include "engine/engine.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <fmt/format.h>

#include "engine/application.h"
#include "engine/ar/ar_plane_tracking.h"
#include "engine/audio/microphone.h"
#include "engine/gui/gui_pass.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/send_message.h"
#include "engine/scene/transform.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace orn::engine {

namespace {

constexpr float defaultFps = 30;

// Rethrowing is how the object inside an exception_ptr is reached. The text is returned as a copy,
// since what() points into the exception.
std::string describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace

Engine& Engine::instance() {
    // Never destroyed: at exit, objects could otherwise outlive the log they write to.
    static auto* engine = new Engine;
    return *engine;
}

void Engine::endWork() {
    // An inner scope only counts down: it may end while a caller further up is still walking the
    // lists with forEachLive, so neither destructions nor compaction may happen yet.
    if (busyDepth_ > 1) {
        --busyDepth_;
        return;
    }
    // The pending destructions run inside the scope that is ending: each one's own scope
    // is then an inner one, and the lists are compacted once after all of them, not once
    // per object (a level teardown stays linear).
    runDestroys();
    --busyDepth_;
    // A scope that destroyed nothing leaves the lists and the count alone.
    if (!destroyedSinceCompaction_) return;
    destroyedSinceCompaction_ = false;
    sceneObjects_.compact();
    behaviours_.compact();
    ++compactions_;
}

void Engine::runDestroys() {
    // By index: the destructions may queue more (destroy() in onDestroy), drained here too.
    for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
        // Moved out before the call, because a destruction that queues another can make the vector
        // reallocate and would invalidate a reference into it.
        auto object = std::move(pendingDestroys_[i]);
        destroyImmediate(std::move(object), true);
    }
    pendingDestroys_.clear();
}

void Engine::queueDueDestroys() {
    const double now = Time::time();
    // An entry leaves the list once due, an exact match included, even if its object is already
    // gone. The weak pointer keeps a timer from holding its object alive.
    std::erase_if(timedDestroys_, [&](TimedDestroy& timed) {
        if (timed.due > now) return false;
        if (auto object = timed.object.lock()) pendingDestroys_.push_back(std::move(object));
        return true;
    });
}

void Engine::reportFailure(Behaviour& target, std::string_view notification, std::exception_ptr failure) {
    Log::error(
        fmt::format("{} on '{}' failed in {}: {}", target.typeName(), target.name(), notification, describe(failure)));
}

void Engine::reset() {
    // Callers further up may still be walking the lists that are cleared below.
    if (busy()) {
        Log::error("Engine::reset refused: the engine is running a frame or a notification");
        return;
    }
    {
        // This scope has to close before the clears: its end runs the destructions queued during
        // the teardown while the tables are still in place.
        WorkScope work(*this);
        sceneObjects_.forEachLive([](SceneObject& object) {
            if (!object.transform().parent()) destroyImmediate(object.sharedAs<Object>());
        });
        // Assets and bundles; components went with their scene objects.
        for (const auto& object : objects_.all())
            if (!dynamic_cast<Component*>(object.get())) destroyImmediate(object, true);
    }
    objects_.clear();
    sceneObjects_.clear();
    behaviours_.clear();
    pendingDestroys_.clear();
    timedDestroys_.clear();
    destroyedSinceCompaction_ = false;
    inFrame_ = playing_ = paused_ = false;
    focused_ = true;
    sceneIndex_ = 0;
    sceneLoads_ = 0;
    // Destroying the objects does not touch the state that subsystems hold themselves, so a new
    // one with such state needs its own line here.
    PhysicsWorld::instance().reset();
    Time::reset();
    Input::reset();
    Application::reset();
    Microphone::reset();
    SendMessage::reset();
    Screen::reset();
    GuiPass::reset();
    Random::reseed();
    NavMesh::clear();
    RenderSettings::reset();
    SortingLayer::reset();
    ArPlaneTracking::reset();
    Camera::resetStatics();
    Preferences::unload();
    // Being last, this also drops whatever the teardown logged.
    Log::clearHistory();
}

void Engine::framePass(std::string_view notification, void (Behaviour::*notify)()) {
    behaviours_.forEachLive([&](Behaviour& behaviour) {
        // Tested per behaviour in each pass: one disabled in update() gets no lateUpdate(), and
        // one first enabled during update() waits for the next frame's start pass.
        if (behaviour.started_ && behaviour.isActiveAndEnabled())
            deliver(behaviour, notification, [&] { (behaviour.*notify)(); });
    });
}

void Engine::step(float dtSeconds) {
    // Tests inFrame_ and not busy(), since the host may step inside a WorkScope of its own; the
    // frame's destructions then wait for that outer scope.
    if (inFrame_) {
        Log::error("Engine::step refused: called from inside a frame");
        return;
    }
    // NaN fails every ordered comparison, so the test for a negative value alone would let it
    // through.
    if (!std::isfinite(dtSeconds) || dtSeconds < 0) {
        Log::error(fmt::format("Engine::step: frame time {} counted as 0", dtSeconds));
        dtSeconds = 0;
    }
    inFrame_ = playing_ = true;
    {
        WorkScope frame(*this);
        // Time and input are settled before any behaviour code of the frame runs, which begins
        // with the posted messages.
        Time::beginFrame(dtSeconds);
        Input::latch();
        SendMessage::deliverPending();
        behaviours_.forEachLive([&](Behaviour& behaviour) {
            if (behaviour.started_ || !behaviour.isActiveAndEnabled()) return;
            // Set before the call, so a start() that throws is not tried again next frame; that
            // behaviour still gets its updates.
            behaviour.started_ = true;
            deliver(behaviour, "start", [&] { behaviour.start(); });
        });
        // Goes before update(), which therefore already sees this frame's trigger notifications.
        PhysicsWorld::instance().advance(Time::deltaTime());
        framePass("update", &Behaviour::update);
        framePass("lateUpdate", &Behaviour::lateUpdate);
        behaviours_.forEachLive([](Behaviour& behaviour) { behaviour.stepRoutines(); });
        behaviours_.forEachLive([](Behaviour& behaviour) { behaviour.stepTimers(); });
        GuiPass::run();
        GuiPass::runGizmos();
        // Must stay inside the frame's scope, so that what has come due is destroyed along with
        // the rest.
        queueDueDestroys();
        // The end of this scope runs the destructions asked for during the frame.
    }
    // Cleared only after the scope has closed, so a step() called from an onDestroy run there is
    // still refused.
    inFrame_ = false;
}

int Engine::run(const RunOptions& options) {
    if (inFrame_) {
        Log::error("Engine::run refused: called from inside a frame");
        return 1;
    }
    float fps = options.fps;
    // The divisions by fps below need a finite, positive rate.
    if (!std::isfinite(fps) || fps <= 0) {
        Log::warning(fmt::format("Engine::run: {} frames per second refused, using {}", fps, defaultFps));
        fps = defaultFps;
    }
    using Clock = std::chrono::steady_clock;
    const auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    playing_ = true;
    auto deadline = Clock::now();
    for (int64_t done = 0; (options.frames < 0 || done < options.frames) && !Application::quitRequested(); ++done) {
        if (options.realtime && done > 0) {
            // Counted from the previous deadline, not from the wake-up, so small delays do not add
            // up. At 30 frames per second, waking 10 ms late just shortens the next sleep, while
            // 100 ms exceeds the 33.3 ms frame and restarts the schedule from now.
            deadline += frameLength;
            std::this_thread::sleep_until(deadline);
            const auto now = Clock::now();
            if (now - deadline > frameLength) deadline = now;  // after a stall, no burst of catch-up frames
        }
        // Asked after the sleep, so a stop request made during the wait ends the run without
        // another frame.
        if (options.beforeFrame && !options.beforeFrame()) break;
        step(1.0f / fps);
    }
    quitApplication();
    // Read after the quit broadcast, so a quit asked for in onApplicationQuit still gives its
    // code.
    return Application::quitRequested() ? Application::quitCode() : 0;
}

template <class Notify>
void Engine::broadcast(Notify&& notify) {
    // Makes the scope of each deliver() an inner one, so pending destructions wait until the whole
    // round is over.
    WorkScope work(*this);
    behaviours_.forEachLive(notify);
}

void Engine::setPaused(bool paused) {
    if (paused == paused_) return;
    // Set before the broadcast: the handlers read the new state from paused(), and repeating the
    // same value from one of them returns at once.
    paused_ = paused;
    broadcast([&](Behaviour& b) { deliver(b, "onApplicationPause", [&] { b.onApplicationPause(paused); }); });
}

void Engine::setFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    broadcast([&](Behaviour& b) { deliver(b, "onApplicationFocus", [&] { b.onApplicationFocus(focused); }); });
}

void Engine::quitApplication() {
    broadcast([&](Behaviour& b) { deliver(b, "onApplicationQuit", [&] { b.onApplicationQuit(); }); });
    // Saved after the broadcast, so preferences changed in onApplicationQuit are written too.
    Preferences::save();
}

void Engine::loadScene(int index) {
    // One scope spans teardown and broadcast, so what destroy() queues on the way goes after
    // onLevelWasLoaded at the earliest.
    WorkScope work(*this);
    sceneObjects_.forEachLive([](SceneObject& object) {
        // The survival flag is read on roots only; on a child it has no effect here.
        if (!object.transform().parent() && !object.survivesSceneChange()) destroyImmediate(object.sharedAs<Object>());
    });
    // Index and count change before the broadcast, so handlers already read the new scene.
    sceneIndex_ = index;
    ++sceneLoads_;
    broadcast([&](Behaviour& b) { deliver(b, "onLevelWasLoaded", [&] { b.onLevelWasLoaded(index); }); });
}

void Engine::sendToActive(SceneObject& receiver, std::string_view notification, void (Behaviour::*notify)(SceneObject&),
                          SceneObject& other) {
    WorkScope work(*this);
    const auto components = receiver.components();  // notifications may add or remove components
    for (const auto& component : components) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        // Asked just before each call, so a behaviour disabled by an earlier one in this round is
        // skipped.
        if (behaviour && behaviour->isActiveAndEnabled())
            deliver(*behaviour, notification, [&] { (behaviour->*notify)(other); });
    }
}

// Tells one side only; to notify both objects, call it twice with the arguments swapped.
void Engine::sendTriggerEnter(SceneObject& receiver, SceneObject& other) {
    sendToActive(receiver, "onTriggerEnter", &Behaviour::onTriggerEnter, other);
}

void Engine::sendTriggerExit(SceneObject& receiver, SceneObject& other) {
    sendToActive(receiver, "onTriggerExit", &Behaviour::onTriggerExit, other);
}

}  // namespace orn::engine
