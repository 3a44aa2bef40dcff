// Runs the Lua test files of tests/scriptapi inside a booted host (see lua_suite.h).

#include "script/lua_suite.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace orn::test {
namespace {

class ScriptApiLuaTest : public LuaSuiteFixture {};

TEST_P(ScriptApiLuaTest, Passes) { expectSuitePasses("scriptapi"); }

INSTANTIATE_TEST_SUITE_P(Files, ScriptApiLuaTest, ::testing::ValuesIn(luaSuiteFiles("scriptapi")),
                         [](const auto& info) { return std::filesystem::path(info.param).stem().string(); });

}  // namespace
}  // namespace orn::test
