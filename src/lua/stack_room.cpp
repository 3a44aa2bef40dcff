/*
 * Builds the stack overflow error; the count it names leaves out the slack.
 */
#include "lua/stack_room.h"

#include <string>

#include "lua/error.h"

namespace orn::lua {

void throwStackOverflow(int count) {
    throw Error("stack overflow (cannot push " + std::to_string(count) + " values onto the Lua stack)");
}

}  // namespace orn::lua
