#pragma once

// Vectors and rotations on the Lua stack: a table with number fields x, y (z for a 3-vector,
// w for a 4-vector or a rotation), read raw. A script's own vector class (a table holding those fields) passes as it
// is; results come back as plain tables {x = ..., y = ..., z = ...}.

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "lua/stack.h"

namespace orn::lua {

namespace detail {
// Reads the number fields named by `fields` of the table at idx into `out`; false when idx is no
// table or a field is not a number.
bool readNumberFields(lua_State* L, int idx, const char* const* fields, int count, float* out);
void pushNumberFields(lua_State* L, const char* const* fields, int count, const float* values);
inline constexpr const char* kVectorFields[] = {"x", "y", "z", "w"};
}  // namespace detail

template <int N>
requires(N >= 2 && N <= 4) struct Stack<glm::vec<N, float, glm::defaultp>> {
    using Vector = glm::vec<N, float, glm::defaultp>;
    static void push(lua_State* L, const Vector& v) { detail::pushNumberFields(L, detail::kVectorFields, N, &v.x); }
    static Vector check(lua_State* L, int idx) {
        Vector v;
        if (!detail::readNumberFields(L, idx, detail::kVectorFields, N, &v.x)) throwTypeError(L, idx, name());
        return v;
    }
    static bool is(lua_State* L, int idx) {
        Vector v;
        return detail::readNumberFields(L, idx, detail::kVectorFields, N, &v.x);
    }
    static std::string name() { return "Vector" + std::to_string(N); }
};

// glm keeps w first; scripts write x, y, z, w.
template <>
struct Stack<glm::quat> {
    static void push(lua_State* L, const glm::quat& q) {
        const float xyzw[] = {q.x, q.y, q.z, q.w};
        detail::pushNumberFields(L, detail::kVectorFields, 4, xyzw);
    }
    static glm::quat check(lua_State* L, int idx) {
        float xyzw[4];
        if (!detail::readNumberFields(L, idx, detail::kVectorFields, 4, xyzw)) throwTypeError(L, idx, name());
        return glm::quat(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
    }
    static bool is(lua_State* L, int idx) {
        float xyzw[4];
        return detail::readNumberFields(L, idx, detail::kVectorFields, 4, xyzw);
    }
    static std::string name() { return "Quaternion"; }
};

// A matrix as the fields m<row><column> (m03 is the x of the translation); glm stores columns.
namespace detail {
inline constexpr const char* kMatrixFields[] = {"m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31",
                                                "m02", "m12", "m22", "m32", "m03", "m13", "m23", "m33"};
}  // namespace detail

template <>
struct Stack<glm::mat4> {
    static void push(lua_State* L, const glm::mat4& m) {
        detail::pushNumberFields(L, detail::kMatrixFields, 16, &m[0][0]);
    }
    static glm::mat4 check(lua_State* L, int idx) {
        glm::mat4 m;
        if (!detail::readNumberFields(L, idx, detail::kMatrixFields, 16, &m[0][0])) throwTypeError(L, idx, name());
        return m;
    }
    static bool is(lua_State* L, int idx) {
        glm::mat4 m;
        return detail::readNumberFields(L, idx, detail::kMatrixFields, 16, &m[0][0]);
    }
    static std::string name() { return "Matrix4x4"; }
};

}  // namespace orn::lua
