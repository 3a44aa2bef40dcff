#pragma once
// Lua test files run inside a booted host: each file returns a table of test functions, each
// run in protected mode; every failure is reported with its message.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_fixture.h"

namespace orn::test {

// The .lua files of tests/<folder>, sorted.
std::vector<std::string> luaSuiteFiles(const std::string& folder);
class LuaSuiteFixture : public HostFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // Boots with tests/<folder>/<GetParam()> as the module "suite" (and tests/support/checks.lua
    // as the module "checks") and expects every test to pass.
    void expectSuitePasses(const std::string& folder);
};

}  // namespace orn::test
