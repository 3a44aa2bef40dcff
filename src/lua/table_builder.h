#pragma once

// What class tables and static tables share in registration: functions, overload sets and
// static fields/properties, readable and writable on the table itself. Builders are chained
// temporaries: StaticClassBuilder(L, "Module", "Core").staticMethod("f", &f).staticField("x", &x);
// Names in error messages are "<table name>.<member>".

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <lua.hpp>

#include "lua/api_record.h"
#include "lua/class_meta.h"
#include "lua/function_binding.h"
#include "lua/ref.h"

namespace orn::lua {

namespace detail {

template <class V>
struct StaticGet {
    V* variable;
    const V& operator()() const { return *variable; }
};

template <class V>
struct StaticSet {
    V* variable;
    void operator()(V value) const { *variable = std::move(value); }
};

}  // namespace detail

class TableBuilder {
protected:
    // path is the script path ("Module.Name"), kind what the API listing calls the table.
    // members (the table holding the member tables) may be empty: a static table gets its
    // metatable when it first needs one.
    TableBuilder(lua_State* L, const std::string& path, const char* kind, Ref table, Ref members);

    std::string qualified(std::string_view member) const;
    // Pops a value into table[name].
    void setField(std::string_view name);
    // Pops a value into the table's metatable at `event` ("__call").
    void setMetaField(const char* event);
    // Pops a getter and, above it, a setter binding or false (read-only) into the member tables
    // `getters` and `getters + 1` (see class_meta.h).
    void setAccessor(std::string_view name, detail::MetaSlot getters);

    lua_State* L_;
    ApiTable& api_;

private:
    void pushMembers();

    std::string name_;
    Ref table_;
    Ref members_;
};

template <class Self, class T>
class TableMembers : public TableBuilder {
public:
    // A function pointer, lambda or std::function.
    template <class F>
    Self& staticMethod(std::string_view name, F fn) {
        static_assert(!std::is_member_function_pointer_v<F>, "bind member functions with method()");
        pushFunction(L_, qualified(name), std::move(fn));
        setField(name);
        return self();
    }

    // A plain function fixed at compile time, for hot static functions:
    // .staticMethod<&addOne>("addOne"). No binding to read per call.
    template <auto Fn>
    Self& staticMethod(std::string_view name) {
        pushFixedFunction<Fn>(L_, qualified(name));
        setField(name);
        api_.members[std::string(name)] = "function " + detail::apiFormOf<decltype(Fn)>();
        return self();
    }

    // Hand-written glue; it runs through the trampoline, so it may throw.
    Self& function(std::string_view name, lua_CFunction fn) {
        pushCFunction(L_, qualified(name), fn);
        setField(name);
        return self();
    }

    // Reads and writes *variable; read-only when V is const.
    template <class V>
    Self& staticField(std::string_view name, V* variable) {
        newBinding<detail::BindingFor<detail::StaticGet<V>>>(L_, detail::StaticGet<V>{variable}, 1);
        if constexpr (std::is_const_v<V>) {
            lua_pushboolean(L_, false);
        } else {
            newBinding<detail::BindingFor<detail::StaticSet<V>>>(L_, detail::StaticSet<V>{variable}, 1);
        }
        setAccessor(name, detail::kStaticGetters);
        return self();
    }

    // getter(): value; setter(value). Without a setter the property is read-only.
    template <class G>
    Self& staticProperty(std::string_view name, G getter) {
        newBinding<detail::BindingFor<G>>(L_, std::move(getter), 1);
        lua_pushboolean(L_, false);
        setAccessor(name, detail::kStaticGetters);
        return self();
    }
    template <class G, class S>
    Self& staticProperty(std::string_view name, G getter, S setter) {
        newBinding<detail::BindingFor<G>>(L_, std::move(getter), 1);
        newBinding<detail::BindingFor<S>>(L_, std::move(setter), 1);
        setAccessor(name, detail::kStaticGetters);
        return self();
    }

    // One name, several callables: the first whose arity and argument kinds fit is called.
    // On a ClassBuilder, member functions are candidates too (self counts as their first argument).
    template <class... F>
    Self& overloads(std::string_view name, F... fns) {
        pushOverloads<T>(L_, qualified(name), fns...);
        setField(name);
        return self();
    }

protected:
    using TableBuilder::TableBuilder;
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace orn::lua
