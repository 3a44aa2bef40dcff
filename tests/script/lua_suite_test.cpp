// Runs the Lua test files of tests/lua/host inside a booted host (see lua_suite.h).

#include "lua_suite.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace orn::test {
namespace {

namespace fs = std::filesystem;

class LuaSuiteTest : public LuaSuiteFixture {};

TEST_P(LuaSuiteTest, Passes) { expectSuitePasses("lua/host"); }

INSTANTIATE_TEST_SUITE_P(Files, LuaSuiteTest, ::testing::ValuesIn(luaSuiteFiles("lua/host")),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

}  // namespace
}  // namespace orn::test
