#pragma once

// A script function bound once for the host's hot paths (frame passes, script methods,
// messages, callbacks, network delivery). Binding resolves everything a call needs: the
// function, the value passed first (a method's own table, optional) and the state's
// traceback handler. A call then pushes the C++ arguments straight onto the stack (through
// Stack<T>), runs protectedCall (lua/call.h) and reads back one typed result; R = void asks for none.
//
//     lua::BoundCall onHit(functionRef, tableRef);   // once
//     int hits = onHit.call<int>(1);                  // game:onHit(1)
//     onHit.call(2);                                  // void: no result read
//
// A loop of calls pushes the handler once and hands it to each call:
//
//     lua::ErrorHandlerScope handler(L);
//     for (auto& listener : listeners) listener.callWith<void>(handler, event);
//
// A script error throws orn::lua::Error with the traceback, the stack cut back to where the
// call found it; so does a result that does not convert to R (its message names the type).
// A call on an unbound (or closed-state) BoundCall is a no-op returning R{}; ask valid().

#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <lua.hpp>

#include "lua/call.h"
#include "lua/ref.h"
#include "lua/stack.h"
#include "lua/stack_room.h"

namespace orn::lua {

// A call of a batch that starts at the scope's slot with at most this many arguments finds
// its stack room reserved by the scope.
inline constexpr int kBatchArguments = 8;

// The traceback handler pushed once for a batch of calls; the scope pops it. It also reserves
// room once for the batch's calls (reserveCall). That is sound on both VMs: on PUC Lua 5.1
// lua_checkstack raises the C frame's stack limit, which lasts as long as the frame (nested
// calls put it back; the collector shrinks the stack only above every frame's limit), a
// batch's calls run in the frame that made the scope, and a top still at the scope's slot
// means nothing has used that room. LuaJIT grows the stack on every push anyway.
class ErrorHandlerScope {
public:
    explicit ErrorHandlerScope(lua_State* L) : L_(L) {
        reserveStack(L, kBatchArguments + 1);
        pushErrorHandler(L);
        index_ = lua_gettop(L);
    }
    // With the handler's registry slot known (BoundCall::handlerSlot): one indexed read.
    ErrorHandlerScope(lua_State* L, int handlerSlot) : L_(L) {
        reserveStack(L, kBatchArguments + 1);
        lua_rawgeti(L, LUA_REGISTRYINDEX, handlerSlot);
        index_ = lua_gettop(L);
    }
    // The same with room for `room` values above the handler (at least kBatchArguments), for a
    // batch that pushes more than its calls before them: one lua_checkstack for all of it.
    ErrorHandlerScope(lua_State* L, int handlerSlot, int room) : L_(L) {
        reserveStack(L, room + 1);
        lua_rawgeti(L, LUA_REGISTRYINDEX, handlerSlot);
        index_ = lua_gettop(L);
    }
    ~ErrorHandlerScope() { lua_settop(L_, index_ - 1); }
    ErrorHandlerScope(const ErrorHandlerScope&) = delete;
    ErrorHandlerScope& operator=(const ErrorHandlerScope&) = delete;

    lua_State* state() const { return L_; }
    int index() const { return index_; }
    // Room for a call of `count` arguments (and its function and self) pushed at `top`.
    void reserveCall(int top, int count) const {
        if (top != index_ || count > kBatchArguments) reserveStack(L_, count);
    }

private:
    lua_State* L_;
    int index_;
};

class BoundCall {
public:
    BoundCall() = default;
    // `function` should hold a function; `self`, when it holds a value, goes first in every call.
    explicit BoundCall(Ref function, Ref self = {});

    // Bound to a function of a state that is still open.
    bool valid() const noexcept { return function_.valid(); }
    lua_State* state() const noexcept { return function_.state(); }
    // Unbinds (drops both references).
    void reset() noexcept {
        function_.reset();
        self_.reset();
        hasSelf_ = false;
    }

    template <class R = void, class... A>
    R call(const A&... args) const {
        lua_State* L = function_.state();  // null when not valid: one look for both
        if (!L) return R();
        reserveStack(L, static_cast<int>(sizeof...(A)));
        lua_rawgeti(L, LUA_REGISTRYINDEX, handler_);
        pushCallee(L);
        (Stack<A>::push(L, args), ...);
        return finishAboveOwnHandler<R>(L, static_cast<int>(sizeof...(A)));
    }

    // The same with the handler of `handler` (same state, still on the stack).
    template <class R = void, class... A>
    R callWith(const ErrorHandlerScope& handler, const A&... args) const {
        if (!valid()) return R();
        lua_State* L = handler.state();
        const int top = lua_gettop(L);
        handler.reserveCall(top, static_cast<int>(sizeof...(A)));
        pushCallee(L);
        (Stack<A>::push(L, args), ...);
        return finish<R>(L, handler.index(), static_cast<int>(sizeof...(A)), 0);
    }

    // The elements of `args` (any sized range) as the arguments, each through Stack<element>.
    template <class R = void, class Range>
    R callEach(const Range& args) const {
        lua_State* L = function_.state();  // null when not valid: one look for both
        if (!L) return R();
        const int count = static_cast<int>(std::size(args));
        reserveStack(L, count);
        lua_rawgeti(L, LUA_REGISTRYINDEX, handler_);
        pushCallee(L);
        for (const auto& arg : args) Stack<std::remove_cvref_t<decltype(arg)>>::push(L, arg);
        return finishAboveOwnHandler<R>(L, count);
    }

    // The elements of each range in `parts` (a range of ranges) one after another, with the
    // handler of `handler` when given (same state, still on the stack). Reads the first result
    // as T; nullopt when the function returned none (a nil result is a result).
    template <class T, class Parts>
    std::optional<T> callFirstOfParts(const ErrorHandlerScope* handler, const Parts& parts) const {
        lua_State* L = function_.state();
        if (!L) return std::nullopt;
        const int top = lua_gettop(L);
        if (!callKeepingFirst(L, handler, parts)) return std::nullopt;
        return readResult<T>(L, -1, top);
    }

    // The same for a loop that reads the result itself: true with the first result on the top
    // of the stack (one value above where the call found it), false with the stack as it was
    // when the function returned none. The bound state must be open and be `handler`'s (when given).
    // Nothing of this object is read once the script runs, so the callee may release it.
    template <class Parts>
    bool callKeepingFirst(lua_State* L, const ErrorHandlerScope* handler, const Parts& parts) const {
        const int top = lua_gettop(L);
        const int count = countOf(parts);
        if (handler) {
            handler->reserveCall(top, count);
            pushCallee(L);
            pushParts(L, parts);
            return keepFirst(L, top, handler->index(), count + (hasSelf_ ? 1 : 0), top);
        }
        reserveStack(L, count);
        lua_rawgeti(L, LUA_REGISTRYINDEX, handler_);
        pushCallee(L);
        pushParts(L, parts);
        if (!keepFirst(L, top + 1, top + 1, count + (hasSelf_ ? 1 : 0), top)) {
            lua_settop(L, top);
            return false;
        }
        lua_replace(L, top + 1);  // over the handler pushed here
        return true;
    }

    int registrySlot() const noexcept { return function_.registryIndex(); }
    // The registry slot of the state's traceback handler, looked up at bind time.
    int handlerSlot() const noexcept { return handler_; }
    bool hasSelf() const noexcept { return hasSelf_; }

private:
    void pushCallee(lua_State* L) const {
        lua_rawgeti(L, LUA_REGISTRYINDEX, function_.registryIndex());
        if (hasSelf_) lua_rawgeti(L, LUA_REGISTRYINDEX, self_.registryIndex());
    }

    template <class Parts>
    static int countOf(const Parts& parts) {
        int count = 0;
        for (const auto& part : parts) count += static_cast<int>(std::size(part));
        return count;
    }
    template <class Parts>
    static void pushParts(lua_State* L, const Parts& parts) {
        for (const auto& part : parts)
            for (const auto& arg : part) Stack<std::remove_cvref_t<decltype(arg)>>::push(L, arg);
    }
    // Runs the call of `count` arguments pushed above `top` with the handler at `handlerIndex`:
    // true with the first result alone above `top`, false with the stack back at `top` when
    // there is none. A script error throws, the stack cut back to `errorTop`.
    static bool keepFirst(lua_State* L, int top, int handlerIndex, int count, int errorTop) {
        if (protectedCall(L, count, LUA_MULTRET, handlerIndex) != 0) throwCallError(L, errorTop);
        if (lua_gettop(L) <= top) return false;
        lua_settop(L, top + 1);
        return true;
    }

    // Runs the call of `count` arguments pushed with the handler at `handler` and takes
    // everything it left off the stack, and the `own` slots it found below the callee too.
    // The top is put back relative to where the call leaves it, so no lua_gettop is needed
    // before the call.
    template <class R>
    R finish(lua_State* L, int handler, int count, int own) const {
        constexpr bool kVoid = std::is_void_v<R>;
        if (protectedCall(L, count + (hasSelf_ ? 1 : 0), kVoid ? 0 : 1, handler) != 0)
            throwCallError(L, -1 - own);  // the error value is popped first
        if constexpr (kVoid) {
            if (own > 0) lua_settop(L, -1 - own);
        } else {
            return readResult<R>(L, -1, -2 - own);
        }
    }
    // The same with the handler pushed just below the callee (by this call).
    template <class R>
    R finishAboveOwnHandler(lua_State* L, int count) const {
        return finish<R>(L, -(count + (hasSelf_ ? 1 : 0) + 2), count, 1);
    }

    // Puts the top back when the result has been read (or its read failed).
    struct TopReset {
        lua_State* L;
        int top;
        ~TopReset() { lua_settop(L, top); }
    };
    // The result is made straight in the caller's slot (no move of R), the top put back after.
    template <class R>
    static R readResult(lua_State* L, int index, int top) {
        try {
            const TopReset reset{L, top};
            return Stack<R>::check(L, index);
        } catch (const ArgumentError& e) {
            throwResultError(e);  // the guard has put the top back
        }
    }
    [[noreturn]] static void throwResultError(const ArgumentError& error);

    Ref function_;
    Ref self_;
    int handler_ = LUA_NOREF;
    bool hasSelf_ = false;
};

}  // namespace orn::lua
