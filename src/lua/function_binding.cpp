/*
 * Picks among several bindings under one Lua name by asking each whether it accepts the arguments
 * on the stack.
 */
#include "lua/function_binding.h"

#include <stdexcept>

namespace orn::lua {

OverloadBinding::OverloadBinding(std::string name, std::vector<std::unique_ptr<Binding>> candidates)
    : name_(std::move(name)), candidates_(std::move(candidates)) {}

int OverloadBinding::call(lua_State* L) {
    for (const auto& candidate : candidates_) {
        // The first match wins, so order matters when two candidates accept the same arguments.
        if (candidate->accepts(L)) return candidate->call(L);
    }
    std::string given = "(";
    // Lists the types actually passed; a call without arguments reads "takes ()".
    for (int i = 1; i <= lua_gettop(L); ++i) given += (i > 1 ? ", " : "") + typeNameAt(L, i);
    throw std::invalid_argument("no overload of '" + name_ + "' takes " + given + "); candidates: " + signature());
}

std::string OverloadBinding::signature() const {
    std::string text;
    for (const auto& candidate : candidates_) text += (text.empty() ? "" : " | ") + candidate->signature();
    return text;
}

std::string OverloadBinding::apiForm() const {
    std::string text;
    for (const auto& candidate : candidates_) text += (text.empty() ? "" : " | ") + candidate->apiForm();
    return text;
}

}  // namespace orn::lua
