/*
 * Checks that an engine reset puts the application's settings and its recorded requests back to
 * their defaults, and that the device identifier outlives such a reset. Quitting and opening a
 * link are only recorded here, so the test can go on and read them back.
 */
#include "engine/application.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

class ApplicationTest : public EngineTest {};

TEST_F(ApplicationTest, ResetRestoresTheDefaults) {
    // This reference is taken before the reset and read after it, so a reset has to restore the
    // settings in place.
    auto& settings = Application::settings();
    EXPECT_FALSE(settings.isEditor);
    EXPECT_EQ(settings.version, "1.0.0");
    EXPECT_EQ(settings.identifier, "com.orn.demo");
    EXPECT_EQ(settings.streamingAssetsPath, settings.dataPath + "/streaming");
    settings.version = "2.0.0";
    settings.persistentDataPath = "/tmp/elsewhere";
    Application::quit(3);
    Application::openURL("https://example.invalid/page");
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::quitCode(), 3);
    EXPECT_EQ(Application::lastOpenedURL(), "https://example.invalid/page");
    engine.reset();
    EXPECT_EQ(settings.version, "1.0.0");
    EXPECT_NE(settings.persistentDataPath, "/tmp/elsewhere");
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::lastOpenedURL(), "");
}

TEST_F(ApplicationTest, DeviceIdentifierIsStableAndDoesNotRevealTheMachineId) {
    const std::string identifier = Application::settings().deviceUniqueIdentifier;
    EXPECT_FALSE(identifier.empty());
    engine.reset();
    EXPECT_EQ(Application::settings().deviceUniqueIdentifier, identifier);
    std::string machineId;
    std::ifstream("/etc/machine-id") >> machineId;
    // Where the file is absent or unreadable the string stays empty and there is nothing to
    // compare.
    if (!machineId.empty()) {
        EXPECT_NE(identifier, machineId);
    }
}

}  // namespace
}  // namespace orn::engine::testing
