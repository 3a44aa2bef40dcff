/*
 * Prints the place and both tops to stderr, then aborts, so no caller continues on a shifted
 * stack.
 */
#include "lua/stack_guard.h"

#include <cstdio>
#include <cstdlib>

namespace orn::lua::detail {

void reportUnbalancedStack(const char* where, int expected, int actual) {
    std::fprintf(stderr, "%s left the Lua stack unbalanced: top %d, expected %d\n", where, actual, expected);
    std::abort();
}

}  // namespace orn::lua::detail
