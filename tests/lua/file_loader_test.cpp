/*
 * Runs Lua's require, dofile and loadfile against scripts held in memory instead of on disk. The
 * loader installed in SetUp answers each name from a map and logs it, so a test can check both
 * what a script returned and which names reached the loader. The scripts run in the fixture's
 * state through eval, run and errorOf.
 */
#include "lua/file_loader.h"

#include <map>
#include <string>
#include <vector>

#include "state_fixture.h"

namespace orn::lua {
namespace {

class FileLoaderTest : public StateTest {
protected:
    void SetUp() override {
        setFileLoader(L, [this](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
            // Logged before the lookup, so names that are not found are recorded too.
            asked.push_back(name);
            auto it = files.find(name);
            if (it == files.end()) return std::nullopt;
            return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
        });
    }

    std::map<std::string, std::string> files = {
        {"ui/button", "local style = require('ui.style') return {label = 'ok', color = style.color}"},
        {"ui/style", "loads = (loads or 0) + 1 return {color = 'blue'}"},
        {"broken", "return {"},
        {"fails", "local x = nil\nreturn x.field"},
        {"config.lua", "return 'configured', ..."},
    };
    std::vector<std::string> asked;
};

TEST_F(FileLoaderTest, RequireFindsModulesByRelativePath) {
    EXPECT_EQ(eval<std::string>("require('ui.button').label"), "ok");
    EXPECT_EQ(eval<std::string>("require('ui.button').color"), "blue");
    EXPECT_EQ(eval<std::string>("require('ui.style').color"), "blue");
    EXPECT_EQ(eval<int>("loads"), 1);  // loaded once, then taken from package.loaded
    // ui/style comes second because ui.button requires it while running; the later requires ask
    // for nothing.
    EXPECT_EQ(asked, (std::vector<std::string>{"ui/button", "ui/style"}));
}

TEST_F(FileLoaderTest, MissingAndBrokenModulesFailClearly) {
    std::string missing = errorOf("require('no.such')");
    EXPECT_NE(missing.find("module 'no.such' not found"), std::string::npos) << missing;
    EXPECT_NE(missing.find("no script 'no/such'"), std::string::npos) << missing;
    std::string broken = errorOf("require('broken')");
    EXPECT_NE(broken.find("error loading module 'broken'"), std::string::npos) << broken;
    EXPECT_NE(broken.find("broken.lua:1:"), std::string::npos) << broken;
}

TEST_F(FileLoaderTest, DofileAndLoadfileUseTheLoaderAndNameChunksAfterFiles) {
    EXPECT_EQ(eval<std::string>("dofile('config.lua')"), "configured");
    // The chunk returns 'configured' and 5; the concatenation keeps only the first value.
    EXPECT_EQ(eval<std::string>("loadfile('config.lua')(5) .. ''"), "configured");
    // loadfile returns nil and a message, which select(2, ...) picks out, whereas dofile below
    // raises the same text as an error.
    EXPECT_EQ(eval<std::string>("select(2, loadfile('absent.lua'))"), "cannot open absent.lua");
    EXPECT_NE(eval<std::string>("select(2, loadfile('broken'))").find("broken.lua:1:"), std::string::npos);
    EXPECT_NE(errorOf("dofile('absent.lua')").find("cannot open absent.lua"), std::string::npos);
    EXPECT_NE(errorOf("dofile()").find("bad argument #1 to 'loadfile'"), std::string::npos);
    try {
        run("require('fails')");
        FAIL() << "no error";
    } catch (const Error& e) {
        // rfind with position 0 matches only at the start, so nothing may come before the file
        // name.
        EXPECT_EQ(e.message().rfind("fails.lua:2:", 0), 0u) << e.message();
        EXPECT_NE(e.traceback().find("fails.lua:2: in main chunk"), std::string::npos) << e.traceback();
    }
}

}  // namespace
}  // namespace orn::lua
