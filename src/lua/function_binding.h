#pragma once

// Binding of typed C++ callables: function pointers, lambdas, std::function and member functions.
// Arguments convert with Stack<T>::check in order, results push with Stack<T>::push (a std::tuple
// pushes each element). A parameter taking a host class by reference (T&, const T&) converts
// through Stack<T*> and refuses nil. Lua arguments beyond the parameters are ignored; missing ones
// read as "no value" (only std::optional accepts that): fewer Lua arguments than parameters are
// bound through explicit overloads.

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "lua/binding.h"
#include "lua/stack.h"

namespace orn::lua {

namespace detail {

template <class... A>
struct TypeList {};

// Result and parameter types of a callable; for lambdas and std::function, of its operator().
template <class F>
struct Signature : Signature<decltype(&F::operator())> {};

template <class R, class... A, bool NoThrow>
struct Signature<R (*)(A...) noexcept(NoThrow)> {
    using Result = R;
    using Params = TypeList<A...>;
};

template <class C, class R, class... A, bool NoThrow>
struct Signature<R (C::*)(A...) noexcept(NoThrow)> : Signature<R (*)(A...)> {};

template <class C, class R, class... A, bool NoThrow>
struct Signature<R (C::*)(A...) const noexcept(NoThrow)> : Signature<R (*)(A...)> {};

// A member function called on the bound class T (which may derive from the member's class).
template <class T, class M>
struct MemberCall;

template <class T, class C, class R, class... A, bool NoThrow>
struct MemberCall<T, R (C::*)(A...) noexcept(NoThrow)> {
    R (C::*fn)(A...) noexcept(NoThrow);
    R operator()(T& self, A... args) const { return (self.*fn)(std::forward<A>(args)...); }
};

template <class T, class C, class R, class... A, bool NoThrow>
struct MemberCall<T, R (C::*)(A...) const noexcept(NoThrow)> {
    R (C::*fn)(A...) const noexcept(NoThrow);
    R operator()(const T& self, A... args) const { return (self.*fn)(std::forward<A>(args)...); }
};

// Member function pointers become calls on T; other callables stay as they are.
template <class T, class F>
auto callableOf(F fn) {
    if constexpr (std::is_member_function_pointer_v<F>) {
        static_assert(!std::is_void_v<T>, "member functions bind on a ClassBuilder only");
        return MemberCall<T, F>{fn};
    } else {
        return fn;
    }
}

// How one parameter type is read from the stack, held during the call and passed on.
template <class A>
struct Arg {
    using Value = std::remove_cvref_t<A>;
    using Stored = Value;
    static Value check(lua_State* L, int idx) { return Stack<Value>::check(L, idx); }
    static bool is(lua_State* L, int idx) { return Stack<Value>::is(L, idx); }
    static std::string name() { return typeName<Value>(); }
    static decltype(auto) pass(Stored& value) {
        if constexpr (std::is_lvalue_reference_v<A>) {
            return (value);
        } else {
            return std::move(value);
        }
    }
};

template <class A>
requires(std::is_reference_v<A> && !Checkable<std::remove_cvref_t<A>>) struct Arg<A> {
    using Class = std::remove_cvref_t<A>;
    using Stored = Class*;
    static Class* check(lua_State* L, int idx) {
        Class* object = Stack<Class*>::check(L, idx);
        if (!object) throwTypeError(L, idx, name());
        return object;
    }
    static bool is(lua_State* L, int idx) { return !lua_isnoneornil(L, idx) && Stack<Class*>::is(L, idx); }
    static std::string name() { return typeName<Class*>(); }
    static Class& pass(Class* object) { return *object; }
};

template <class R>
int pushResult(lua_State* L, R&& result) {
    using Value = std::remove_cvref_t<R>;
    if constexpr (requires { std::tuple_size<Value>::value; }) {
        std::apply([L](const auto&... values) { (Stack<std::remove_cvref_t<decltype(values)>>::push(L, values), ...); },
                   result);
        return static_cast<int>(std::tuple_size_v<Value>);
    } else {
        Stack<Value>::push(L, result);
        return 1;
    }
}

template <class R, class... A, class F, std::size_t... I>
int invoke(lua_State* L, F& fn, int first, std::index_sequence<I...>) {
    // Braced initialization converts the arguments left to right.
    std::tuple<typename Arg<A>::Stored...> args{Arg<A>::check(L, first + static_cast<int>(I))...};
    if constexpr (std::is_void_v<R>) {
        fn(Arg<A>::pass(std::get<I>(args))...);
        return 0;
    } else {
        return pushResult(L, fn(Arg<A>::pass(std::get<I>(args))...));
    }
}

template <class... A, std::size_t... I>
bool acceptsAll(lua_State* L, int first, std::index_sequence<I...>) {
    return lua_gettop(L) - first + 1 == static_cast<int>(sizeof...(A)) &&
           (Arg<A>::is(L, first + static_cast<int>(I)) && ...);
}

template <class... A>
std::string signatureOf() {
    std::string text = "(";
    ((text += Arg<A>::name(), text += ", "), ...);
    if (text.size() > 1) text.resize(text.size() - 2);
    return text + ")";
}

// What a callable returning R gives scripts, for `orn api`: "" for void, each element of a tuple.
template <class R>
std::string resultsOf() {
    using Value = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<Value>) {
        return "";
    } else if constexpr (requires { std::tuple_size<Value>::value; }) {
        return []<std::size_t... I>(std::index_sequence<I...>) {
            std::string text;
            ((text += (I ? ", " : "") + typeName<std::remove_cvref_t<std::tuple_element_t<I, Value>>>()), ...);
            return text;
        }
        (std::make_index_sequence<std::tuple_size_v<Value>>{});
    } else {
        return typeName<Value>();
    }
}

// "(params) -> results" of a callable, as Binding::apiForm gives it for bound ones.
template <class F>
std::string apiFormOf() {
    return []<class... A>(TypeList<A...>) {
        std::string returned = resultsOf<typename Signature<F>::Result>();
        return signatureOf<A...>() + (returned.empty() ? "" : " -> " + returned);
    }(typename Signature<F>::Params{});
}

template <class F, class R, class Params>
class FunctionBinding;

template <class F, class R, class... A>
class FunctionBinding<F, R, TypeList<A...>> final : public Binding {
public:
    FunctionBinding(F fn, int first) : fn_(std::move(fn)), first_(first) {}

    int call(lua_State* L) override { return invoke<R, A...>(L, fn_, first_, std::index_sequence_for<A...>{}); }
    bool accepts(lua_State* L) const override { return acceptsAll<A...>(L, first_, std::index_sequence_for<A...>{}); }
    std::string signature() const override { return signatureOf<A...>(); }
    std::string results() const override { return resultsOf<R>(); }
    int firstArgument() const override { return first_; }

private:
    F fn_;
    int first_;
};

template <class F>
using BindingFor = FunctionBinding<F, typename Signature<F>::Result, typename Signature<F>::Params>;

// The Lua function for a function pointer fixed at compile time: the callee is part of the
// code, so a call reads no binding from an upvalue. Upvalue 1 is the name (for errors only).
template <auto Fn, class R, class... A>
int fixedCall(lua_State* L, TypeList<A...>) {
    auto fn = Fn;
    return invoke<R, A...>(L, fn, 1, std::index_sequence_for<A...>{});
}

template <auto Fn>
int fixedTrampoline(lua_State* L) {
    using S = Signature<decltype(Fn)>;
    try {
        return fixedCall<Fn, typename S::Result>(L, typename S::Params{});
    } catch (...) {
        pushCaughtException(L, 1, 1);
    }
    return raiseError(L);
}

}  // namespace detail

// Pushes a Lua function calling the function pointer Fn, fixed at compile time (the fastest
// binding: no upvalue read per call). Arguments and results convert as for pushFunction.
template <auto Fn>
void pushFixedFunction(lua_State* L, std::string_view name) {
    static_assert(std::is_pointer_v<decltype(Fn)> && std::is_function_v<std::remove_pointer_t<decltype(Fn)>>,
                  "a fixed binding takes a plain function pointer");
    lua_pushlstring(L, name.data(), name.size());
    lua_pushcclosure(L, &detail::fixedTrampoline<Fn>, 1);
}

// Pushes a Lua function calling fn (a function pointer, lambda or std::function). Its arguments
// start at stack slot `first` (2 for a __call metamethod, whose slot 1 is the called table).
template <class F>
void pushFunction(lua_State* L, std::string_view name, F fn, int first = 1) {
    using Callable = std::decay_t<F>;
    newBinding<detail::BindingFor<Callable>>(L, Callable(std::move(fn)), first);
    pushClosure<detail::BindingFor<Callable>>(L, name);
}

// Tries its candidates in order and calls the first whose arity matches and whose every argument
// passes Stack<A>::is; otherwise raises an error listing the candidates' signatures.
class OverloadBinding final : public Binding {
public:
    OverloadBinding(std::string name, std::vector<std::unique_ptr<Binding>> candidates);
    int call(lua_State* L) override;
    std::string signature() const override;
    std::string apiForm() const override;

private:
    std::string name_;
    std::vector<std::unique_ptr<Binding>> candidates_;
};

// Pushes an overload set of callables (member function pointers resolve on class T).
template <class T, class... F>
void pushOverloads(lua_State* L, std::string_view name, F... fns) {
    std::vector<std::unique_ptr<Binding>> candidates;
    (candidates.push_back(
         std::make_unique<detail::BindingFor<decltype(detail::callableOf<T>(fns))>>(detail::callableOf<T>(fns), 1)),
     ...);
    newBinding<OverloadBinding>(L, std::string(name), std::move(candidates));
    pushClosure<OverloadBinding>(L, name);
}

}  // namespace orn::lua
