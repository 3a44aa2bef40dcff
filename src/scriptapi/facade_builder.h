#pragma once

// Describes a facade once, member by member, and registers every script form of it in
// LuaUtils.<name>:
//
//   FacadeBuilder<Transform>(L, "TransformEx", "ComponentEx")
//       .property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
//       .property("childCount", &Transform::childCount)                   // read-only
//       .method("Translate", {"translation", "relativeTo"}, translateBy)  // Translate_Ex
//       .staticMethod("Find", {"name"}, &find)
//       .constructor({"name"}, &make);                                    // _ctor
//
// Every form takes the target's id first (inObjID): an instance member resolves it to a live
// object of the wrapped class, a static member only registers its results under it. A
// property becomes "get_X" and "set_X"; a setter of a split type becomes "set_X_Ex" and a
// method with a split argument "X_Ex" (a field() keeps the plain "set_X"). Forms that share
// a name are told apart by their arguments. Members missing here are found in the base facade.

#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/scene/component.h"
#include "lua/static_class_builder.h"
#include "scriptapi/facade_values.h"
#include "scriptapi/script_class_name.h"

namespace orn::scriptapi {

namespace detail {

// Instance: the target id resolves to a live object of the wrapped class. Registered: to
// one that may be destroyed (its id, name and class still answer). Static: not resolved.
enum class Target { Instance, Registered, Static };

// Stack slot of each wrapped argument: the target id is slot 1.
template <class... A>
constexpr std::array<int, sizeof...(A) + 1> argumentSlots() {
    std::array<int, sizeof...(A) + 1> slots{};
    int widths[] = {FacadeArg<A>::width..., 0};
    slots[0] = 2;
    for (std::size_t i = 0; i < sizeof...(A); ++i) slots[i + 1] = slots[i] + widths[i];
    return slots;
}

// The script error for an id that names no `wanted` (a script class name): what it names
// instead, and the way from there when there is one.
[[noreturn]] void throwWrongTarget(int32_t id, const engine::Object* found, const std::string& wanted,
                                   bool wantedIsComponent);
[[noreturn]] void throwDestroyedTarget(int32_t id, const engine::Object& found);

// Resolves the target id to a T (alive unless K is Registered); throws a script error
// otherwise. The exact class is tried before the cast, the common case of a facade over a
// leaf class.
template <class T, Target K = Target::Instance>
T* resolveTarget(int32_t id) {
    engine::Object* found = Core::Find(id);
    T* target = nullptr;
    if (found) target = typeid(*found) == typeid(T) ? static_cast<T*>(found) : dynamic_cast<T*>(found);
    if (!target) {
        if (!found) Core::GetObject(id);  // logs the miss
        throwWrongTarget(id, found, scriptClassName(typeid(T)), std::is_base_of_v<engine::Component, T>);
    }
    if (K == Target::Instance && !engine::Object::exists(target)) throwDestroyedTarget(id, *target);
    return target;
}

template <class T, Target K, class F, class R, class Params>
class FacadeForm;

template <class T, Target K, class F, class R, class... A>
class FacadeForm<T, K, F, R, lua::detail::TypeList<A...>> final : public lua::Binding {
public:
    FacadeForm(F fn, std::string params) : fn_(std::move(fn)), params_(std::move(params)) {}

    int call(lua_State* L) override {
        int32_t owner = detail::idAt(L, 1);
        return run(L, owner, std::index_sequence_for<A...>{});
    }
    bool accepts(lua_State* L) const override { return acceptsAt(L, std::index_sequence_for<A...>{}); }
    std::string signature() const override { return params_; }
    std::string results() const override { return facadeResultName<R>(); }

private:
    static constexpr auto kSlots = argumentSlots<A...>();

    template <std::size_t... I>
    static bool acceptsAt(lua_State* L, std::index_sequence<I...>) {
        return lua_gettop(L) == kSlots[sizeof...(A)] - 1 && lua_type(L, 1) == LUA_TNUMBER &&
               (FacadeArg<A>::is(L, kSlots[I]) && ...);
    }

    template <std::size_t... I>
    int run(lua_State* L, int32_t owner, std::index_sequence<I...>) {
        T* self = nullptr;
        if constexpr (K != Target::Static) self = resolveTarget<T, K>(owner);
        std::tuple<typename FacadeArg<A>::Value...> args{FacadeArg<A>::read(L, kSlots[I])...};
        auto callMember = [&]() -> decltype(auto) {
            if constexpr (K != Target::Static) {
                return fn_(*self, FacadeArg<A>::pass(std::get<I>(args))...);
            } else {
                return fn_(FacadeArg<A>::pass(std::get<I>(args))...);
            }
        };
        if constexpr (std::is_void_v<R>) {
            callMember();
            return 0;
        } else {
            return pushFacadeResult(L, owner, callMember());
        }
    }

    F fn_;
    std::string params_;
};

template <class... A>
std::string parameterList(const std::vector<std::string>& names, lua::detail::TypeList<A...>) {
    if (!names.empty() && names.size() != sizeof...(A))
        throw std::logic_error("a facade member lists " + std::to_string(names.size()) + " parameter names for " +
                               std::to_string(sizeof...(A)) + " parameters");
    std::string out = "(inObjID: integer";
    std::size_t i = 0;
    [[maybe_unused]] auto add = [&](std::string text) {
        if (!text.empty()) out += ", " + text;
        ++i;
    };
    (add(FacadeArg<A>::names(names.empty() ? "arg" + std::to_string(i + 1) : names[i])), ...);
    return out + ")";
}

template <class... A>
constexpr bool anySplit(lua::detail::TypeList<A...>) {
    return (FacadeArg<A>::split || ...);
}

template <class First, class... A>
lua::detail::TypeList<A...> dropFirst(lua::detail::TypeList<First, A...>) {
    return {};
}

}  // namespace detail

// Where the forms of one facade are collected and finally registered.
class FacadeTable : public lua::StaticClassBuilder {
public:
    FacadeTable(lua_State* L, std::string_view name, std::string_view baseName);
    FacadeTable(const FacadeTable&) = delete;
    ~FacadeTable();

protected:
    void addForm(std::string name, std::unique_ptr<lua::Binding> form);

private:
    std::map<std::string, std::vector<std::unique_ptr<lua::Binding>>> forms_;
};

template <class T>
class FacadeBuilder : public FacadeTable {
    using Names = std::initializer_list<const char*>;

public:
    FacadeBuilder(lua_State* L, std::string_view name, std::string_view baseName = {})
        : FacadeTable(L, name, baseName) {}

    template <class F>
    FacadeBuilder& method(std::string_view name, Names params, F fn) {
        return instanceForm(std::string(name), params, std::move(fn), true);
    }
    template <class F>
    FacadeBuilder& method(std::string_view name, F fn) {
        return method(name, {}, std::move(fn));
    }
    // A member that answers for a destroyed object too, while its id is registered.
    template <class F>
    FacadeBuilder& registeredMethod(std::string_view name, F fn) {
        return instanceForm<detail::Target::Registered>(std::string(name), {}, std::move(fn), true);
    }
    template <class F>
    FacadeBuilder& staticMethod(std::string_view name, Names params, F fn) {
        return staticForm(std::string(name), params, std::move(fn), true);
    }
    template <class F>
    FacadeBuilder& staticMethod(std::string_view name, F fn) {
        return staticMethod(name, {}, std::move(fn));
    }
    // _ctor(inObjID, ...): the new object registered under inObjID.
    template <class F>
    FacadeBuilder& constructor(Names params, F make) {
        return staticForm("_ctor", params, std::move(make), false);
    }

    // get_X, and set_X (set_X_Ex for a split type) when there is a setter.
    template <class G>
    FacadeBuilder& property(std::string_view name, G getter) {
        return instanceForm("get_" + std::string(name), {}, std::move(getter), false);
    }
    template <class G, class S>
    FacadeBuilder& property(std::string_view name, G getter, S setter) {
        property(name, std::move(getter));
        return instanceForm("set_" + std::string(name), {"value"}, std::move(setter), true);
    }
    template <class S>
    FacadeBuilder& writeOnly(std::string_view name, S setter) {
        return instanceForm("set_" + std::string(name), {"value"}, std::move(setter), true);
    }
    // A public field: its setter keeps the plain name even for a split type.
    template <class G, class S>
    FacadeBuilder& field(std::string_view name, G getter, S setter) {
        property(name, std::move(getter));
        return instanceForm("set_" + std::string(name), {"value"}, std::move(setter), false);
    }
    // A read-only indexer: get_X takes the index after the target.
    template <class G>
    FacadeBuilder& indexer(std::string_view name, Names index, G getter) {
        return instanceForm("get_" + std::string(name), index, std::move(getter), false);
    }
    template <class G>
    FacadeBuilder& staticProperty(std::string_view name, G getter) {
        return staticForm("get_" + std::string(name), {}, std::move(getter), false);
    }
    template <class G, class S>
    FacadeBuilder& staticProperty(std::string_view name, G getter, S setter) {
        staticProperty(name, std::move(getter));
        return staticForm("set_" + std::string(name), {"value"}, std::move(setter), true);
    }

private:
    template <detail::Target K = detail::Target::Instance, class F>
    FacadeBuilder& instanceForm(std::string name, Names params, F fn, bool exSuffix) {
        auto callable = lua::detail::callableOf<T>(std::move(fn));
        using C = decltype(callable);
        using S = lua::detail::Signature<C>;
        using Args = decltype(detail::dropFirst(typename S::Params{}));
        return add<detail::FacadeForm<T, K, C, typename S::Result, Args>, Args>(std::move(name), params,
                                                                                std::move(callable), exSuffix);
    }
    template <class F>
    FacadeBuilder& staticForm(std::string name, Names params, F fn, bool exSuffix) {
        using S = lua::detail::Signature<F>;
        using Args = typename S::Params;
        return add<detail::FacadeForm<T, detail::Target::Static, F, typename S::Result, Args>, Args>(
            std::move(name), params, std::move(fn), exSuffix);
    }
    template <class Form, class Args, class C>
    FacadeBuilder& add(std::string name, Names params, C callable, bool exSuffix) {
        if (exSuffix && detail::anySplit(Args{}) && !name.ends_with("_Ex")) name += "_Ex";
        std::string list = detail::parameterList(std::vector<std::string>(params.begin(), params.end()), Args{});
        addForm(std::move(name), std::make_unique<Form>(std::move(callable), std::move(list)));
        return *this;
    }
};

}  // namespace orn::scriptapi
