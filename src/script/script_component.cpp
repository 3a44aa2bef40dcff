#include "script/script_component.h"

#include "core/config.h"
#include "core/delegate_proxy.h"
#include "core/log.h"
#include "engine/time.h"
#include "lua/call.h"
#include "lua/error.h"
#include "lua/interrupt.h"
#include "lua/stack_guard.h"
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

// The global `name` bound for calls; unbound when it is not a function.
lua::BoundCall globalFunction(lua_State* L, const char* name) {
    lua::pushRawGlobal(L, name);
    return lua::BoundCall(lua::Ref::pop(L));
}

// Runs `call`; a script error (or a refused stack) is logged and the host goes on.
template <class Call>
void callLogged(const std::string& where, Call&& call) {
    try {
        call();
    } catch (const lua::Error& e) {
        logScriptError(where, e);
    }
}

}  // namespace

OrnLua::OrnLua() = default;
OrnLua::~OrnLua() { closeState(); }

void OrnLua::awake() {
    mState = std::make_unique<lua::State>();
    lua_State* L = mState->get();
    auto loader = std::make_shared<OrnScriptsLoader>(L);
    mLoader = loader.get();
    lua::keepUntilClosed(L, std::move(loader));
    if (interruptible) lua::enableInterrupts(L);
    BinderProxy::Bind(L);
    reset();
}

bool OrnLua::reset() {
    mMainStarted = false;
    lua_State* L = state();
    if (!L) return false;
    lua::StackGuard guard(L);
    // The error names the step that failed: the main chunk, or the `Main` it defined.
    std::string step = "Main.lua";
    try {
        loadChunk("Main.lua");
        lua::pcall(L, 0, 0);
        lua::pushRawGlobal(L, "Main");
        step = "Main";
        if (lua_isfunction(L, -1))
            lua::pcall(L, 0, 0);
        else
            lua_pop(L, 1);
        mMainStarted = true;
    } catch (const lua::Error& e) {
        logScriptError(step, e);
    }
    return mMainStarted;
}

void OrnLua::postMessage(const Values& obj) {
    lua_State* L = state();
    if (!L) return;
    if (!messageFunction.valid()) messageFunction = globalFunction(L, "OnHostMessage");
    if (!messageFunction.valid()) return;
    callLogged("OnHostMessage", [&] { messageFunction.callEach(obj); });
}

void OrnLua::onLevelWasLoaded(int level) {
    lua_State* L = state();
    if (!L) return;
    if (!mLevelLoadedFunction.valid()) mLevelLoadedFunction = globalFunction(L, "OnLevelWasLoaded");
    callLogged("OnLevelWasLoaded", [&] { mLevelLoadedFunction.call(level); });
    if (OrnConfig::isDebug) OrnLog::Log("OnLevelWasLoaded", OrnLog::LogType::World);
}

void OrnLua::update() { callFrameFunction("Update"); }
void OrnLua::lateUpdate() { callFrameFunction("LateUpdate"); }

// Read each frame, so that scripts may set or replace the frame functions at any time.
void OrnLua::callFrameFunction(const char* name) {
    lua_State* L = state();
    if (!L) return;
    lua::StackGuard guard(L);
    lua::pushRawGlobal(L, name);
    if (!lua_isfunction(L, -1)) return;
    lua_pushnumber(L, engine::Time::deltaTime());
    lua_pushnumber(L, engine::Time::unscaledDeltaTime());
    callLogged(name, [&] { lua::pcall(L, 2, 0); });
}

Values OrnLua::doFile(const std::string& path) {
    lua_State* L = state();
    if (!L) return {};
    lua::StackGuard guard(L);
    loadChunk(path);
    lua::pcall(L, 0, LUA_MULTRET);
    return valuesFrom(L, guard.top() + 1);
}

Values OrnLua::doString(const std::string& content, const std::string& chunkName) {
    lua_State* L = state();
    if (!L) return {};
    lua::StackGuard guard(L);
    lua::doString(L, content, chunkName, LUA_MULTRET);
    return valuesFrom(L, guard.top() + 1);
}

void OrnLua::loadChunk(const std::string& path) {
    auto bytes = mLoader ? mLoader->read(path) : std::nullopt;
    if (!bytes) throw lua::Error(path + " not found");
    lua::loadBuffer(state(), {reinterpret_cast<const char*>(bytes->data()), bytes->size()}, "@" + path);
}

void OrnLua::closeState() {
    messageFunction.reset();
    mLevelLoadedFunction.reset();
    mLoader = nullptr;
    if (mState) mState->close();
}

}  // namespace orn
