/*
 * Runs one Lua test file in a booted host and turns its result into gtest checks. The harness goes
 * in as Main.lua beside the suite and checks modules, so booting defines the global runSuite; a
 * later call returns the number of tests and the joined failure texts.
 */
#include "lua_suite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace orn::test {

namespace {

namespace fs = std::filesystem;

// pairs has no fixed order, so the names are sorted first. A failing test is noted and the rest
// still run.
const char* const kHarness = R"(
local suite = require("suite")
function runSuite()
    local names = {}
    for name in pairs(suite) do names[#names + 1] = name end
    table.sort(names)
    local failures = {}
    for _, name in ipairs(names) do
        local ok, message = xpcall(suite[name], debug.traceback)
        if not ok then failures[#failures + 1] = name .. ": " .. tostring(message) end
    end
    return #names, table.concat(failures, "\n\n")
end
)";

std::string readSource(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::vector<std::string> luaSuiteFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(fs::path(ORN_SOURCE_DIR) / "tests" / folder))
        if (e.path().extension() == ".lua") files.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting keeps the list of tests stable.
    std::sort(files.begin(), files.end());
    return files;
}

void LuaSuiteFixture::expectSuitePasses(const std::string& folder) {
    const std::string file = GetParam();
    writeLoose("Main.lua", kHarness);
    writeLoose("suite.lua", readSource(fs::path(ORN_SOURCE_DIR) / "tests" / folder / file));
    writeLoose("checks.lua", readSource(fs::path(ORN_SOURCE_DIR) / "tests" / "support" / "checks.lua"));
    ASSERT_TRUE(boot()) << "the harness did not boot";
    Values out = run("local n, failures = runSuite() return n, failures");
    ASSERT_EQ(out.size(), 2u);
    // A suite without tests would otherwise pass, having no failures.
    EXPECT_GT(out[0].asInteger(), 0) << "the file holds no tests";
    EXPECT_EQ(out[1].asString(), "") << "failing Lua tests of " << file;
}

}  // namespace orn::test
