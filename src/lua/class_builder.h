#pragma once

// Registers host class T for scripts:
//
//   ClassBuilder<Button>(L, "OrnFramework", "Button")
//       .base<Widget>()                          // Button's table answers Widget's members
//       .constructor<std::string>()              // Button("ok") and Button.New("ok")
//       .method("click", &Button::click)         // button:click() and Button.click(button)
//       .property("label", &Button::label, &Button::setLabel)
//       .field("enabled", &Button::enabled)      // read-only when the member is const
//       .staticMethod("count", &Button::count)   // Button.count()
//       .staticField("spacing", &Button::spacing);
//
// Instances are userdata holding a std::shared_ptr (see object.h). Declare every base that
// scripts should see through (multiple inheritance included); the order in which classes are
// registered does not matter. Scripts may add fields to a class table (they then show on its
// instances); instances take only their properties. Each bound member instantiates one small
// binding template. The state must be one made by State.

#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "lua/class_info.h"
#include "lua/module_path.h"
#include "lua/object.h"
#include "lua/table_builder.h"

namespace orn::lua {

namespace detail {

template <class T, class... A>
struct Construct {
    std::shared_ptr<T> operator()(A... args) const { return std::make_shared<T>(std::forward<A>(args)...); }
};

template <class T, class M, class C>
struct FieldGet {
    M C::*member;
    const M& operator()(const T& self) const { return self.*member; }
};

template <class T, class M, class C>
struct FieldSet {
    M C::*member;
    void operator()(T& self, M value) const { self.*member = std::move(value); }
};

// Pushes the class table and the metatable of cls registered as modulePath.className.
std::pair<Ref, Ref> registerClassTables(lua_State* L, ClassInfo& cls, std::string_view modulePath,
                                        std::string_view className);

}  // namespace detail

template <class T>
class ClassBuilder : public TableMembers<ClassBuilder<T>, T> {
    using Members = TableMembers<ClassBuilder<T>, T>;

public:
    ClassBuilder(lua_State* L, std::string_view modulePath, std::string_view className)
        : ClassBuilder(L, joinPath(modulePath, className),
                       detail::registerClassTables(L, classInfo<T>, modulePath, className)) {}

    template <class B>
    ClassBuilder& base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "base<B>() needs a base class of T");
        classInfo<T>.addBase(classInfo<B>, &upcastTo<T, B>);
        this->api_.bases.push_back(&classInfo<B>);
        return *this;
    }

    // Callable as Class(args...) and Class.New(args...); makes a std::make_shared<T>(args...).
    // A second call replaces the first: bind other ways to construct as static functions.
    template <class... A>
    ClassBuilder& constructor() {
        return factory(detail::Construct<T, A...>{});
    }
    // Like constructor(), through `make`: any callable returning the new std::shared_ptr<T>.
    template <class F>
    ClassBuilder& factory(F make) {
        pushFunction(this->L_, this->qualified("New"), make);
        this->setField("New");
        pushFunction(this->L_, this->qualified("New"), std::move(make), 2);
        this->setMetaField("__call");
        return *this;
    }
    // A member function of T (or of a base) or a callable whose first parameter is the object
    // (T&, const T&, T* or std::shared_ptr<T>).
    template <class F>
    ClassBuilder& method(std::string_view name, F fn) {
        pushFunction(this->L_, this->qualified(name), detail::callableOf<T>(fn));
        this->setField(name);
        return *this;
    }

    // getter: a const member function or a callable taking the object; setter: a member function
    // or a callable taking the object and the value. Without a setter, writing is an error.
    template <class G>
    ClassBuilder& property(std::string_view name, G getter) {
        pushGetter(name, getter);
        lua_pushboolean(this->L_, false);
        this->setAccessor(name, detail::kGetters);
        return *this;
    }
    template <class G, class S>
    ClassBuilder& property(std::string_view name, G getter, S setter) {
        pushGetter(name, getter);
        pushSetter(setter);
        this->setAccessor(name, detail::kGetters);
        return *this;
    }

    // A data member of T (or of a base), read-write unless it is const.
    template <class M, class C>
    ClassBuilder& field(std::string_view name, M C::*member) {
        static_assert(!std::is_function_v<M>, "bind member functions with method() or property()");
        pushGetter(name, detail::FieldGet<T, M, C>{member});
        if constexpr (std::is_const_v<M>) {
            lua_pushboolean(this->L_, false);
        } else {
            pushSetter(detail::FieldSet<T, M, C>{member});
        }
        this->setAccessor(name, detail::kGetters);
        return *this;
    }

    // Each entry of a declaration list (a tuple of {name, member} pairs, as a class's
    // sceneFields() gives) as a field.
    template <class... F>
    ClassBuilder& fields(const std::tuple<F...>& list) {
        std::apply([this](const auto&... f) { (field(f.name, f.member), ...); }, list);
        return *this;
    }

private:
    ClassBuilder(lua_State* L, const std::string& path, std::pair<Ref, Ref> tables)
        : Members(L, path, "class", std::move(tables.first), std::move(tables.second)) {}

    // Getters are functions, called from the instance's Lua __index; setters are bindings,
    // called from C by __newindex.
    template <class F>
    void pushGetter(std::string_view name, F fn) {
        pushFunction(this->L_, this->qualified(name), detail::callableOf<T>(fn));
    }
    template <class F>
    void pushSetter(F fn) {
        using Callable = decltype(detail::callableOf<T>(fn));
        newBinding<detail::BindingFor<Callable>>(this->L_, detail::callableOf<T>(fn), 1);
    }
};

}  // namespace orn::lua
