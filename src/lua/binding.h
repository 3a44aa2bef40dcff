#pragma once

#include <new>
#include <string>
#include <string_view>
#include <utility>

#include <lua.hpp>

namespace orn::lua {

// A C++ callable exposed to Lua. Every bound function, accessor and metamethod is a Binding held
// in a userdata and called through one trampoline, the single place where C++ exceptions become
// Lua errors: ArgumentError as "bad argument #n to 'name' (...)", other exceptions with their
// message. Code inside call() must not raise Lua errors itself while C++ objects with destructors
// are alive (PUC Lua longjmps past them); it throws instead.
class Binding {
public:
    virtual ~Binding() = default;
    // Runs with the Lua arguments on the stack; returns how many results it pushed.
    virtual int call(lua_State* L) = 0;
    // Whether the arguments on the stack fit this binding's arity and kinds (overload choice).
    virtual bool accepts(lua_State* L) const;
    // The parameter list shown in overload errors, e.g. "(OrnObject, int32)".
    virtual std::string signature() const;
    // Stack slot of the first argument the binding reads: 2 for __call, where slot 1 is the table.
    virtual int firstArgument() const { return 1; }
    // What a call returns, as `orn api` shows it ("boolean", "string, integer"); empty for nothing.
    virtual std::string results() const { return ""; }
    // The function as `orn api` shows it: "(string, number) -> boolean".
    virtual std::string apiForm() const;
};

// The binding behind a function the host bound (the value at idx); null for any other value.
const Binding* bindingOf(lua_State* L, int idx);

namespace detail {

// Layout of a binding userdata: this header, then the binding itself.
struct BindingHeader {
    Binding* binding;
};

// Pushes a userdata with room for a binding of `size` bytes and returns that room.
void* newBindingStorage(lua_State* L, std::size_t size);
// Records the binding built in the userdata on top and lets the userdata destroy it.
void adoptBinding(lua_State* L, Binding* binding);

}  // namespace detail

// Pushes a userdata holding a B made from args and returns the B. The userdata owns it.
template <class B, class... A>
B& newBinding(lua_State* L, A&&... args) {
    static_assert(alignof(B) <= alignof(void*), "Lua userdata are only pointer-aligned");
    B* binding = new (detail::newBindingStorage(L, sizeof(B))) B(std::forward<A>(args)...);
    detail::adoptBinding(L, binding);
    return *binding;
}

// The binding held by the binding userdata at idx.
inline Binding* toBinding(lua_State* L, int idx) {
    return static_cast<detail::BindingHeader*>(lua_touserdata(L, idx))->binding;
}

namespace detail {

// Inside a catch block: pushes the message for the exception in flight ("bad argument #n to
// 'name' (...)" for an ArgumentError, the name read from upvalue `nameUpvalue`), or rethrows it
// when it is a LuaJIT error unwinding.
void pushCaughtException(lua_State* L, int firstArgument, int nameUpvalue);
inline void pushCaughtException(lua_State* L, const Binding& binding) {
    pushCaughtException(L, binding.firstArgument(), 2);
}
// Raises the message on top as a Lua error at the calling script's line.
int raiseError(lua_State* L);
void pushBindingClosure(lua_State* L, std::string_view name, lua_CFunction trampoline, int extraUpvalues);

// Every bound function runs through here. Upvalues: 1 the binding userdata, 2 the name.
template <class B>
int trampoline(lua_State* L) {
    B* binding = static_cast<B*>(toBinding(L, lua_upvalueindex(1)));
    try {
        return binding->B::call(L);
    } catch (...) {
        pushCaughtException(L, *binding);
    }
    // The message is on the stack and the exception is gone: nothing with a destructor is alive.
    return raiseError(L);
}

}  // namespace detail

// Pops a userdata holding a B (made by newBinding) and the `extraUpvalues` values pushed after it
// and pushes the Lua function that calls the binding. `name` appears in error messages
// ("Class.method"); the extra values are readable from call() at lua_upvalueindex(3), (4), ...
template <class B>
void pushClosure(lua_State* L, std::string_view name, int extraUpvalues = 0) {
    detail::pushBindingClosure(L, name, &detail::trampoline<B>, extraUpvalues);
}

// Hand-written glue: calls fn through the trampoline, so fn may throw (Stack<T>::check included).
void pushCFunction(lua_State* L, std::string_view name, lua_CFunction fn);

}  // namespace orn::lua
