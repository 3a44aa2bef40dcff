#include "script/script_component.h"

#include "core/config.h"
#include "core/delegate_proxy.h"
#include "core/log.h"
#include "engine/time.h"
#include "lua/call.h"
#include "lua/error.h"
#include "lua/stack_guard.h"
#include "lua/stack_room.h"
#include "script/scripts_loader.h"
#include "script/value_stack.h"

namespace orn {

namespace {

// A script error in a host-to-script call: logged with its traceback; the host goes on.
void logScriptError(const std::string& where, const lua::Error& e) {
    std::string text = where + ": " + e.message();
    if (!e.traceback().empty()) text += "\n" + e.traceback();
    OrnLog::LogError(text, OrnLog::LogType::Script);
}

// The global `name` as a reference when it is a function, else empty.
lua::Ref globalFunction(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return {};
    }
    return lua::Ref::pop(L);
}

// Calls the function below its nargs arguments; a script error is logged, and either way the
// stack goes back to `top`.
void callLogged(lua_State* L, const std::string& where, int nargs, int top) {
    try {
        lua::pcall(L, nargs, 0);
    } catch (const lua::Error& e) {
        logScriptError(where, e);
    }
    lua_settop(L, top);
}

}  // namespace

OrnLua::OrnLua() = default;
OrnLua::~OrnLua() { closeState(); }

void OrnLua::awake() {
    mState = std::make_unique<lua::State>();
    lua_State* L = mState->get();
    mLoader = std::make_unique<OrnScriptsLoader>(L);
    BinderProxy::Bind(L);
    reset();
}

bool OrnLua::reset() {
    mMainStarted = false;
    lua_State* L = state();
    if (!L) return false;
    const int top = lua_gettop(L);
    try {
        loadChunk("Main.lua");
        lua::pcall(L, 0, 0);
        lua_getglobal(L, "Main");
        if (lua_isfunction(L, -1))
            lua::pcall(L, 0, 0);
        else
            lua_pop(L, 1);
        mMainStarted = true;
    } catch (const lua::Error& e) {
        logScriptError("Main.lua", e);
    }
    lua_settop(L, top);
    return mMainStarted;
}

void OrnLua::postMessage(const Values& obj) {
    lua_State* L = state();
    if (!L) return;
    if (!messageFunction.valid()) messageFunction = globalFunction(L, "OnHostMessage");
    if (!messageFunction.valid()) return;
    lua::StackGuard guard(L);
    try {
        lua::reserveStack(L, static_cast<int>(obj.size()) + 2);
        messageFunction.push(L);
        for (const auto& v : obj) pushValue(L, v);
        lua::pcall(L, static_cast<int>(obj.size()), 0);
    } catch (const lua::Error& e) {
        logScriptError("OnHostMessage", e);
    }
}

void OrnLua::onLevelWasLoaded(int level) {
    lua_State* L = state();
    if (!L) return;
    if (!mLevelLoadedFunction.valid()) mLevelLoadedFunction = globalFunction(L, "OnLevelWasLoaded");
    if (mLevelLoadedFunction.valid()) {
        const int top = lua_gettop(L);
        mLevelLoadedFunction.push(L);
        lua_pushinteger(L, level);
        callLogged(L, "OnLevelWasLoaded", 1, top);
    }
    if (OrnConfig::isDebug) OrnLog::Log("OnLevelWasLoaded", OrnLog::LogType::World);
}

void OrnLua::update() { callFrameFunction("Update"); }
void OrnLua::lateUpdate() { callFrameFunction("LateUpdate"); }

void OrnLua::callFrameFunction(const char* name) {
    lua_State* L = state();
    if (!L) return;
    const int top = lua_gettop(L);
    lua_getglobal(L, name);
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, top);
        return;
    }
    lua_pushnumber(L, engine::Time::deltaTime());
    lua_pushnumber(L, engine::Time::unscaledDeltaTime());
    callLogged(L, name, 2, top);
}

Values OrnLua::doFile(const std::string& path) {
    lua_State* L = state();
    if (!L) return {};
    const int top = lua_gettop(L);
    loadChunk(path);
    lua::pcall(L, 0, LUA_MULTRET);
    Values results = valuesFrom(L, top + 1);
    lua_settop(L, top);
    return results;
}

Values OrnLua::doString(const std::string& content, const std::string& chunkName) {
    lua_State* L = state();
    if (!L) return {};
    const int top = lua_gettop(L);
    lua::doString(L, content, chunkName, LUA_MULTRET);
    Values results = valuesFrom(L, top + 1);
    lua_settop(L, top);
    return results;
}

void OrnLua::loadChunk(const std::string& path) {
    auto bytes = mLoader->read(path);
    if (!bytes) throw lua::Error(path + " not found");
    lua::loadBuffer(state(), {reinterpret_cast<const char*>(bytes->data()), bytes->size()}, "@" + path);
}

void OrnLua::closeState() {
    messageFunction.reset();
    mLevelLoadedFunction.reset();
    if (mState) mState->close();
    mLoader.reset();
}

}  // namespace orn
