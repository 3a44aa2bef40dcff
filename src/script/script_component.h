#pragma once
// The Lua component: owns the main Lua state, runs "Main.lua" and the script global `Main`,
// delivers host messages to `OnHostMessage`, and drives the script globals `Update` and
// `LateUpdate` once a frame, after the registry's passes.

#include <memory>
#include <string>

#include "core/script_references.h"
#include "engine/scene/behaviour.h"
#include "lua/bound_call.h"
#include "lua/state.h"

namespace orn {

class OrnScriptsLoader;

class OrnLua : public engine::Behaviour {
public:
    OrnLua();
    ~OrnLua() override;
    std::string_view typeName() const override { return "OrnLua"; }

    // States made from now on accept interrupts (lua/interrupt.h) from their creation, so a
    // watchdog reaches the boot's scripts too ("Main.lua" and `Main`).
    static inline bool interruptible = false;

    // Creation: the state is made with the host's file loader, the libraries and the host
    // classes are bound, then "Main.lua" runs and `Main` is called.
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onLevelWasLoaded(int level) override;
    void onApplicationQuit() override { closeState(); }
    void onDestroy() override { closeState(); }

    // "Main.lua" and `Main` again, on the same state. False when the main script failed.
    bool reset();
    // Calls `OnHostMessage` with the elements of `obj`; dropped when the scripts lack it.
    void postMessage(const Values& obj);
    Values doFile(const std::string& path);
    Values doString(const std::string& content, const std::string& chunkName = "=doString");

    // The main state, or null before creation and after closing.
    lua_State* state() const { return mState ? mState->get() : nullptr; }
    // Whether the last main-start step ran "Main.lua" and `Main` without an error.
    bool mainStarted() const { return mMainStarted; }

private:
    void closeState();
    // Reads `path` through the loader and pushes it compiled; lua::Error when it is missing
    // or does not compile.
    void loadChunk(const std::string& path);
    // Calls the global `name` with the frame times when the scripts define it.
    void callFrameFunction(const char* name);

    std::unique_ptr<lua::State> mState;
    // Owned by the state (a script may still require files after asking it to close).
    OrnScriptsLoader* mLoader = nullptr;
    lua::BoundCall messageFunction;
    lua::BoundCall mLevelLoadedFunction;
    bool mMainStarted = false;
};

}  // namespace orn
