#pragma once

// Host objects on the Lua stack. A host object lives in a userdata holding a std::shared_ptr<void>
// and the registered class it was pushed as. Pushing a polymorphic object uses the most-derived
// registered class of its dynamic type (else the static one); pushing the same object again gives
// the same userdata, so == and table keys work in scripts. Checking for the exact class is a
// pointer compare; a base class is reached through the upcasts registered with ClassBuilder::base.
// nil converts to nullptr both ways.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include <lua.hpp>

#include "lua/class_info.h"
#include "lua/stack.h"

namespace orn::lua {

inline constexpr char kObjectTag = 0;

struct ObjectBox {
    const char* tag;       // &kObjectTag: tells these boxes from other userdata
    const ClassInfo* cls;  // null once finalized
    void* object;          // a pointer to cls's C++ class
    std::shared_ptr<void> owner;

    // The box at idx, or null when idx holds anything else.
    static ObjectBox* at(lua_State* L, int idx) noexcept {
        auto* box = static_cast<ObjectBox*>(lua_touserdata(L, idx));
        return box && lua_objlen(L, idx) == sizeof(ObjectBox) && box->tag == &kObjectTag ? box : nullptr;
    }
};

namespace detail {

// Pushes the userdata of `object` (a pointer to cls's class), reusing the one already made for it.
// With a dynamic type, a registered class of that type wins and `complete` (the most-derived
// object) is used. Throws std::runtime_error when no usable class is registered in this state.
void pushObject(lua_State* L, std::shared_ptr<void> owner, void* object, const ClassInfo& cls,
                const std::type_info* dynamicType, void* complete);
// The object at idx as a pointer to target's class; nullptr for nil; throws ArgumentError else.
void* checkObject(lua_State* L, int idx, const ClassInfo& target);
bool isObject(lua_State* L, int idx, const ClassInfo& target);

}  // namespace detail

template <class T>
requires std::is_class_v<T>
struct Stack<T*> {
    using Class = std::remove_const_t<T>;
    // Valid while the userdata is referenced (it is, as an argument, for the whole call).
    static T* check(lua_State* L, int idx) {
        ObjectBox* box = ObjectBox::at(L, idx);
        if (box && box->cls == &classInfo<Class>) return static_cast<T*>(box->object);
        return static_cast<T*>(detail::checkObject(L, idx, classInfo<Class>));
    }
    static bool is(lua_State* L, int idx) { return lua_isnil(L, idx) || detail::isObject(L, idx, classInfo<Class>); }
    static std::string name() { return classInfo<Class>.name(); }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
    using Class = std::remove_const_t<T>;
    static void push(lua_State* L, const std::shared_ptr<T>& value) {
        if (!value) {
            lua_pushnil(L);
            return;
        }
        Class* object = const_cast<Class*>(value.get());
        const std::type_info* dynamicType = nullptr;
        void* complete = nullptr;
        if constexpr (std::is_polymorphic_v<Class>) {
            dynamicType = &typeid(*object);
            complete = dynamic_cast<void*>(object);
        }
        detail::pushObject(L, std::const_pointer_cast<Class>(value), object, classInfo<Class>, dynamicType, complete);
    }
    // Shares ownership with the userdata.
    static std::shared_ptr<T> check(lua_State* L, int idx) {
        T* object = Stack<T*>::check(L, idx);
        if (!object) return nullptr;
        return std::shared_ptr<T>(ObjectBox::at(L, idx)->owner, object);
    }
    static bool is(lua_State* L, int idx) { return Stack<T*>::is(L, idx); }
    static std::string name() { return classInfo<Class>.name(); }
};

}  // namespace orn::lua
