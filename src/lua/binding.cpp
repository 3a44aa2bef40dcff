/*
 * Carries C++ callables into Lua as closures over a userdata that owns the binding. Storage is
 * pushed first, the object is built in it, adoptBinding ties it to the collector, and
 * pushBindingClosure wraps it together with its name. When a call throws, pushCaughtException
 * leaves a message on the stack and raiseError raises it after the catch block has ended.
 */
#include "lua/binding.h"

#include <exception>

#include <cxxabi.h>

#include "lua/error.h"

namespace orn::lua {

namespace {

using detail::BindingHeader;
constexpr std::size_t kPayloadOffset = sizeof(BindingHeader);

const char kBindingMetatable[] = "orn.binding";

int destroyBinding(lua_State* L) {
    auto* header = static_cast<BindingHeader*>(lua_touserdata(L, 1));
    if (header && header->binding) {
        header->binding->~Binding();
        // Cleared so that a second run finds nothing to destroy.
        header->binding = nullptr;
    }
    return 0;
}

class CFunctionBinding final : public Binding {
public:
    explicit CFunctionBinding(lua_CFunction fn) : fn_(fn) {}
    int call(lua_State* L) override { return fn_(L); }

private:
    lua_CFunction fn_;
};

}  // namespace

bool Binding::accepts(lua_State*) const { return true; }

std::string Binding::signature() const { return "(...)"; }

std::string Binding::apiForm() const {
    std::string returned = results();
    return signature() + (returned.empty() ? "" : " -> " + returned);
}

const Binding* bindingOf(lua_State* L, int idx) {
    // A failed lua_getupvalue pushes nothing, so this return leaves the stack as it was.
    if (!lua_iscfunction(L, idx) || !lua_getupvalue(L, idx, 1)) return nullptr;
    const Binding* binding = nullptr;
    if (lua_type(L, -1) == LUA_TUSERDATA && lua_getmetatable(L, -1)) {
        luaL_getmetatable(L, kBindingMetatable);
        // Other C functions may hold any userdata as upvalue 1, so the metatable is compared
        // before the cast. With both metatables pushed, the upvalue sits at -3.
        if (lua_rawequal(L, -1, -2)) binding = toBinding(L, -3);
        lua_pop(L, 2);
    }
    lua_pop(L, 1);
    return binding;
}

namespace detail {

// No metatable yet: if the binding's constructor throws, what remains is a plain userdata with no
// destructor to run.
void* newBindingStorage(lua_State* L, std::size_t size) {
    auto* header = static_cast<BindingHeader*>(lua_newuserdata(L, kPayloadOffset + size));
    header->binding = nullptr;
    return reinterpret_cast<char*>(header) + kPayloadOffset;
}

void adoptBinding(lua_State* L, Binding* binding) {
    static_cast<BindingHeader*>(lua_touserdata(L, -1))->binding = binding;
    // True only the first time in a state; later calls just push the existing table.
    if (luaL_newmetatable(L, kBindingMetatable)) {
        lua_pushcfunction(L, destroyBinding);
        lua_setfield(L, -2, "__gc");
        lua_pushliteral(L, "binding");
        // Scripts calling getmetatable see this string, while lua_getmetatable in bindingOf still
        // gets the real table.
        lua_setfield(L, -2, "__metatable");
    }
    lua_setmetatable(L, -2);
}

void pushCaughtException(lua_State* L, int firstArgument, int nameUpvalue) {
    try {
        throw;
    } catch (const ArgumentError& e) {
        // Counted from the first argument: with arguments starting at slot 2, index 3 is reported
        // as #2.
        lua_pushfstring(L, "bad argument #%d to '%s' (%s)", e.index() - firstArgument + 1,
                        lua_tostring(L, lua_upvalueindex(nameUpvalue)), e.what());
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    } catch (...) {
        // LuaJIT raises its errors as foreign exceptions: let them unwind on.
        if (!abi::__cxa_current_exception_type()) throw;
        lua_pushliteral(L, "unknown C++ exception");
    }
}

int raiseError(lua_State* L) {
    // Level 1 is the caller of the running C function; its position is moved below the message and
    // joined to it.
    luaL_where(L, 1);
    lua_insert(L, -2);
    lua_concat(L, 2);
    return lua_error(L);
}

void pushBindingClosure(lua_State* L, std::string_view name, lua_CFunction trampoline, int extraUpvalues) {
    lua_pushlstring(L, name.data(), name.size());
    // Moves the name below the extras, so it is upvalue 2: binding, extra, name becomes binding,
    // name, extra.
    lua_insert(L, -1 - extraUpvalues);
    lua_pushcclosure(L, trampoline, 2 + extraUpvalues);
}

}  // namespace detail

void pushCFunction(lua_State* L, std::string_view name, lua_CFunction fn) {
    // fn runs inside the trampoline's closure, so upvalues 1 and 2 are the binding and the name.
    newBinding<CFunctionBinding>(L, fn);
    pushClosure<CFunctionBinding>(L, name);
}

}  // namespace orn::lua
