#pragma once
// Boots a real host (engine, registry, Lua state, script loader) on a temporary persistent
// data folder that a test fills with scrambled scripts, and checks on tear-down that every
// Lua reference the test made was released.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/start.h"
#include "script/script_file_coding.h"
#include "script/scripts.h"

struct lua_State;
#include "../core/log_capture.h"

namespace orn::test {

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `source` scrambled as the loose script persistent/Scripts/<path>.
    void writeLoose(const std::string& path, const std::string& source);
    // Writes the scrambled scripts into one package file below `folder` (a folder of the
    // test's own, e.g. dataDir or streamingDir), as name -> source with asset names as given.
    void writePackage(const std::filesystem::path& file, const std::map<std::string, std::string>& assets);
    // Writes any file below the data folder (plain bytes).
    void writeFile(const std::filesystem::path& file, const std::string& bytes);

    // Back to an empty engine and registry, with this test's folders as the application's.
    void resetHost();
    // Builds the boot scene ("App" with the boot component); returns whether it booted.
    bool boot(OrnPlatform::PlatformName platform = OrnPlatform::PlatformName::Window);
    void frames(int n, float dt = 1.0f / 30);
    // The registered script manager (null before boot).
    std::shared_ptr<OrnScripts> scripts() const;
    lua_State* L() const;
    // Runs `code` on the main state and returns its results.
    Values run(const std::string& code);

    std::filesystem::path dataDir, streamingDir, appDir;
    LogCapture log;

private:
    long mRefsAtStart = 0;
};

}  // namespace orn::test
