#pragma once
// How the values of a wrapped engine member cross a facade call: engine objects as ids
// (results registered as dependents of the target), object arrays as id arrays (nil for
// none), vectors, rotations, colours, rectangles and bounds split into one number per
// component. Everything else
// converts as the binding layer converts it.

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/bounds.h"
#include "engine/render/lua_bounds_stack.h"
#include "engine/scene/object.h"
#include "lua/function_binding.h"
#include "lua/quad_stack.h"
#include "lua/vector_stack.h"
#include "scriptapi/core.h"

namespace orn::scriptapi {

// The script's spelling of an id argument that may name one of several classes; the
// member tells them apart itself (exact class, first match).
struct ConfusedObject {
    std::shared_ptr<engine::Object> object;

    // The object when its exact class (not a base) is C.
    template <class C>
    std::shared_ptr<C> exactly() const {
        return object && typeid(*object) == typeid(C) ? std::static_pointer_cast<C>(object) : nullptr;
    }
};

using lua::Color;
using lua::Quad;
using lua::Rect;

// A static member's way to the target id (the owner of what it registers itself); the
// script passes nothing for it.
struct Owner {
    int32_t id;
};

template <class T>
concept EngineObject = std::is_base_of_v<engine::Object, T>;

namespace detail {

// The per-call reads of a facade: plain numbers and ids, without the general conversions.
// One call into Lua per value: a zero is the only answer that may mean "not a number"
// (numeric strings convert, as Lua's own number arguments do).
inline float numberAt(lua_State* L, int idx) {
    lua_Number n = lua_tonumber(L, idx);
    if (n == 0 && !lua_isnumber(L, idx)) lua::throwTypeError(L, idx, "number");
    return static_cast<float>(n);
}
inline int32_t idAt(lua_State* L, int idx) {
    lua_Number n = lua_tonumber(L, idx);
    if (n >= INT32_MIN && n <= INT32_MAX && static_cast<lua_Number>(static_cast<int32_t>(n)) == n &&
        (n != 0 || lua_isnumber(L, idx)))
        return static_cast<int32_t>(n);
    lua::throwTypeError(L, idx, "object id");
}

template <class T>
struct SharedOf {};
template <EngineObject T>
struct SharedOf<std::shared_ptr<T>> {
    using Class = T;
};
template <class T>
concept ObjectRef = requires {
    typename SharedOf<T>::Class;
};

template <class T>
struct ListOf {};
template <ObjectRef T>
struct ListOf<std::vector<T>> {
    using Element = T;
};
template <class T>
concept ObjectList = requires {
    typename ListOf<T>::Element;
};

// Split structures: component count and names.
template <class T>
struct Split {
    static constexpr int width = 0;
};
template <int N>
struct Split<glm::vec<N, float, glm::defaultp>> {
    static constexpr int width = N;
    static constexpr std::array<const char*, 4> names = {"x", "y", "z", "w"};
    static glm::vec<N, float, glm::defaultp> read(lua_State* L, int idx) {
        glm::vec<N, float, glm::defaultp> v;
        for (int i = 0; i < N; ++i) v[i] = numberAt(L, idx + i);
        return v;
    }
};
template <>
struct Split<glm::quat> {
    static constexpr int width = 4;
    static constexpr std::array<const char*, 4> names = {"x", "y", "z", "w"};
    static glm::quat read(lua_State* L, int idx) {
        glm::vec4 c = Split<glm::vec4>::read(L, idx);
        return glm::quat(c.w, c.x, c.y, c.z);
    }
};
template <class Names>
struct Split<Quad<Names>> {
    static constexpr int width = 4;
    static constexpr std::array<const char*, 4> names = Names::names;
    static Quad<Names> read(lua_State* L, int idx) { return {Split<glm::vec4>::read(L, idx)}; }
};
template <>
struct Split<engine::Bounds> {
    static constexpr int width = 6;
    static constexpr std::array<const char*, 6> names = {"center_x", "center_y", "center_z",
                                                         "size_x",   "size_y",   "size_z"};
    static engine::Bounds read(lua_State* L, int idx) {
        return engine::Bounds::fromCenterAndSize(Split<glm::vec3>::read(L, idx), Split<glm::vec3>::read(L, idx + 3));
    }
};
template <class T>
concept Splittable = Split<T>::width >
0;

// One wrapped parameter: how many script arguments it takes and how it is read.
template <class A>
struct Held {
    using Type = std::remove_cvref_t<A>;
};
template <class A>
requires(std::is_pointer_v<A>&& EngineObject<std::remove_cv_t<std::remove_pointer_t<A>>>) struct Held<A> {
    using Type = std::shared_ptr<std::remove_cv_t<std::remove_pointer_t<A>>>;
};

}  // namespace detail

// One wrapped parameter: how many script arguments it takes and how it is read. A raw
// pointer to an engine object is read as an id too.
template <class A>
struct FacadeArg {
    using Value = typename detail::Held<A>::Type;
    static constexpr int width = std::is_same_v<Value, Owner> ? 0
                                 : detail::Splittable<Value>  ? detail::Split<Value>::width
                                                              : 1;
    static constexpr bool split = detail::Splittable<Value>;

    static Value read(lua_State* L, int idx) {
        if constexpr (split) {
            return detail::Split<Value>::read(L, idx);
        } else if constexpr (std::is_same_v<Value, Owner>) {
            return {detail::idAt(L, 1)};
        } else if constexpr (std::is_same_v<Value, ConfusedObject>) {
            return {Core::GetObject(detail::idAt(L, idx))};
        } else if constexpr (detail::ObjectRef<Value>) {
            return Core::GetObjectWithType<typename detail::SharedOf<Value>::Class>(detail::idAt(L, idx));
        } else if constexpr (detail::ObjectList<Value>) {
            Value out;
            if (lua_isnoneornil(L, idx)) return out;
            if (!lua_istable(L, idx)) lua::throwTypeError(L, idx, "array of object ids");
            int n = static_cast<int>(lua_objlen(L, idx));
            for (int i = 1; i <= n; ++i) {
                lua_rawgeti(L, idx, i);
                int32_t id = detail::idAt(L, -1);
                lua_pop(L, 1);
                out.push_back(
                    Core::GetObjectWithType<typename detail::SharedOf<typename detail::ListOf<Value>::Element>::Class>(
                        id));
            }
            return out;
        } else {
            return lua::detail::Arg<Value>::check(L, idx);
        }
    }
    static bool is(lua_State* L, int idx) {
        if constexpr (std::is_same_v<Value, Owner>) {
            return true;
        } else if constexpr (split) {
            for (int i = 0; i < width; ++i)
                if (lua_type(L, idx + i) != LUA_TNUMBER) return false;
            return true;
        } else if constexpr (std::is_same_v<Value, ConfusedObject>) {
            return lua_type(L, idx) == LUA_TNUMBER;
        } else if constexpr (detail::ObjectRef<Value>) {
            // Any id: one that names nothing of the class passes an empty reference, whether
            // the operation has one form or several.
            return lua_type(L, idx) == LUA_TNUMBER;
        } else if constexpr (detail::ObjectList<Value>) {
            return lua_istable(L, idx) || lua_isnil(L, idx);
        } else {
            return lua::detail::Arg<Value>::is(L, idx);
        }
    }
    static decltype(auto) pass(Value& value) {
        if constexpr (std::is_pointer_v<A>) {
            return value.get();
        } else {
            return (value);
        }
    }
    // The script parameters for the wrapped parameter `name`, each with its type
    // ("pos_x: number, pos_y: number").
    static std::string names(const std::string& name) {
        if constexpr (std::is_same_v<Value, Owner>) {
            return "";
        } else if constexpr (split) {
            std::string out;
            for (int i = 0; i < width; ++i)
                out += (i ? ", " : "") + name + "_" + detail::Split<Value>::names[i] + ": number";
            return out;
        } else if constexpr (std::is_same_v<Value, ConfusedObject>) {
            return "confusedObjID: integer";
        } else if constexpr (detail::ObjectRef<Value>) {
            return name + "_obj: integer";
        } else if constexpr (detail::ObjectList<Value>) {
            return name + ": {integer}";
        } else {
            return name + ": " + lua::detail::Arg<Value>::name();
        }
    }
};

// What pushFacadeResult gives scripts for an R, for `orn api`.
template <class R>
std::string facadeResultName() {
    using Value = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<Value>) {
        return "";
    } else if constexpr ((std::is_pointer_v<Value> && EngineObject<std::remove_cv_t<std::remove_pointer_t<Value>>>) ||
                         detail::ObjectRef<Value>) {
        return "integer";
    } else if constexpr (detail::ObjectList<Value>) {
        return "{integer}";
    } else {
        return lua::detail::resultsOf<R>();
    }
}

// Pushes a member's result; engine objects become ids registered under owner.
template <class R>
int pushFacadeResult(lua_State* L, int32_t owner, R&& result) {
    using Value = std::remove_cvref_t<R>;
    if constexpr (std::is_pointer_v<Value> && EngineObject<std::remove_cv_t<std::remove_pointer_t<Value>>>) {
        if (!result) throw std::runtime_error("the member answered no object");
        lua_pushinteger(
            L, Core::AddDependentObject(
                   owner, const_cast<engine::Object*>(static_cast<const engine::Object*>(result))->shared_from_this()));
        return 1;
    } else if constexpr (detail::ObjectRef<Value>) {
        if (!result) throw std::runtime_error("the member answered no object");
        lua_pushinteger(L, Core::AddDependentObject(owner, result));
        return 1;
    } else if constexpr (detail::ObjectList<Value>) {
        if (result.empty()) {
            lua_pushnil(L);
            return 1;
        }
        lua_createtable(L, static_cast<int>(result.size()), 0);
        for (std::size_t i = 0; i < result.size(); ++i) {
            lua_pushinteger(L, Core::AddDependentObject(owner, result[i]));
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
        return 1;
    } else {
        return lua::detail::pushResult(L, std::forward<R>(result));
    }
}

}  // namespace orn::scriptapi
