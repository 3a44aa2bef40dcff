#pragma once

// Colours and rectangles on the Lua stack: four numbers under names of their own, a table
// {r =, g =, b =, a =} or {x =, y =, width =, height =}.

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "lua/vector_stack.h"

namespace orn::lua {

// Four numbers under names of their own: split as the names say, whole as a table of them.
template <class Names>
struct Quad {
    glm::vec4 v;
};
struct ColorNames {
    static constexpr std::array<const char*, 4> names = {"r", "g", "b", "a"};
    static constexpr const char* kind = "Color";
};
struct RectNames {
    static constexpr std::array<const char*, 4> names = {"x", "y", "width", "height"};
    static constexpr const char* kind = "Rect";
};
using Color = Quad<ColorNames>;
using Rect = Quad<RectNames>;

// The engine's lists of 4-vectors as colours or rectangles, and back.
template <class Q>
std::vector<Q> asQuads(const std::vector<glm::vec4>& values) {
    std::vector<Q> out;
    out.reserve(values.size());
    for (const auto& v : values) out.push_back({v});
    return out;
}
template <class Names>
std::vector<glm::vec4> asVectors(const std::vector<Quad<Names>>& quads) {
    std::vector<glm::vec4> out;
    out.reserve(quads.size());
    for (const auto& q : quads) out.push_back(q.v);
    return out;
}

template <class Names>
struct Stack<Quad<Names>> {
    using Value = Quad<Names>;
    static void push(lua_State* L, const Value& q) { detail::pushNumberFields(L, Names::names.data(), 4, &q.v.x); }
    static Value check(lua_State* L, int idx) {
        Value q;
        if (!detail::readNumberFields(L, idx, Names::names.data(), 4, &q.v.x)) throwTypeError(L, idx, name());
        return q;
    }
    static bool is(lua_State* L, int idx) {
        Value q;
        return detail::readNumberFields(L, idx, Names::names.data(), 4, &q.v.x);
    }
    static std::string name() { return Names::kind; }
};

}  // namespace orn::lua
