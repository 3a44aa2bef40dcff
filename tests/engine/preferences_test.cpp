/*
 * Exercises the Preferences store against a real file in a temporary folder. restart() stands for
 * a new run of the program: it resets the engine and points it at the same folder, so values read
 * afterwards come from disk. The store is loaded on first use after a reset, so a test can put a
 * damaged file in place between restart and the first query. The file has a header line, then one
 * typed entry a line.
 */
#include "engine/preferences.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gmock/gmock.h>

#include "engine/application.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

class PreferencesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        // A leftover from an earlier process with the same id is removed next.
        folder = fs::temp_directory_path() / ("orn-preferences-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        usePersistentFolder();
    }
    void TearDown() override {
        // The engine goes down first, so that anything it might still write is removed with the
        // folder.
        EngineTest::TearDown();
        fs::remove_all(folder);
    }

    void usePersistentFolder() { Application::settings().persistentDataPath = folder.string(); }
    // What a new run of the program sees: a fresh engine on the same folder.
    void restart() {
        engine.reset();
        usePersistentFolder();
    }
    void writeStoreFile(const std::string& contents) {
        // SetUp creates no folder, and ofstream does not make one either. The temporary stream
        // closes at the end of its statement, so the contents are written out before the store
        // reads them.
        fs::create_directories(folder);
        std::ofstream(Preferences::filePath(), std::ios::binary) << contents;
    }
    std::string storeFile() const {
        std::ifstream in(Preferences::filePath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The corrupt file test expects one warning in each round, so it relies on a reset emptying
    // the log history.
    std::vector<std::string> warnings() const {
        std::vector<std::string> lines;
        for (const auto& line : Log::history())
            if (line.severity == LogSeverity::Warning) lines.push_back(line.text);
        return lines;
    }

    fs::path folder;
};

TEST_F(PreferencesTest, ValuesSurviveARestartByteForByte) {
    // The file separates entries by line and fields by space, so newlines and spaces in keys or
    // values need encoding to come back intact.
    const std::string awkward = "two words, 100% +plus+ \"quoted\"\nnew line \xE4\xB8\xAD\xE6\x96\x87 \xC3\xBC";
    Preferences::setInt("level", -42);
    Preferences::setFloat("volume", 0.1f);
    Preferences::setString("name", awkward);
    Preferences::setString("key with spaces\nand = signs", "v");
    Preferences::setString("empty", "");
    ASSERT_TRUE(Preferences::save());
    EXPECT_FALSE(fs::exists(Preferences::filePath() + ".tmp"));

    restart();
    EXPECT_EQ(Preferences::getInt("level"), -42);
    EXPECT_EQ(Preferences::getFloat("volume"), 0.1f) << "floats read back exactly";
    EXPECT_EQ(Preferences::getString("name"), awkward);
    EXPECT_EQ(Preferences::getString("key with spaces\nand = signs"), "v");
    // getString gives an empty string for a missing key too, so hasKey is what shows that the
    // entry was stored.
    EXPECT_TRUE(Preferences::hasKey("empty"));
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(warnings().empty());
}

TEST_F(PreferencesTest, MissingKeysAndOtherTypesReadTheFallback) {
    EXPECT_FALSE(Preferences::hasKey("absent"));
    EXPECT_EQ(Preferences::getInt("absent"), 0);
    EXPECT_EQ(Preferences::getInt("absent", 7), 7);
    EXPECT_EQ(Preferences::getString("absent"), "");
    Preferences::setString("k", "text");
    EXPECT_EQ(Preferences::getInt("k", 3), 3);
    Preferences::setInt("k", 5);
    EXPECT_EQ(Preferences::getString("k"), "") << "a key holds one value";
    Preferences::deleteKey("k");
    EXPECT_FALSE(Preferences::hasKey("k"));
}

TEST_F(PreferencesTest, UnsavedChangesAreLostAndQuitSaves) {
    Preferences::setInt("a", 1);
    restart();
    EXPECT_FALSE(Preferences::hasKey("a"));
    Preferences::setInt("b", 2);
    engine.quitApplication();
    restart();
    EXPECT_EQ(Preferences::getInt("b"), 2);
}

TEST_F(PreferencesTest, ACorruptFileStartsAnEmptyStoreWithAWarning) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "first line"},
        {"\x89PNG\r\n\x1a\n\0\0binary", "first line"},
        {"orn-preferences 2\ni a 1\n", "first line"},
        {"orn-preferences 1\ni a notanumber\n", "line 2"},
        {"orn-preferences 1\ni a 1\nx b 2\n", "line 3"},
        {"orn-preferences 1\ni a 99999999999\n", "line 2"},
        {"orn-preferences 1\nf a 1.5junk\n", "line 2"},
        {"orn-preferences 1\nsmissing-spaces\n", "line 2"},
    };
    for (const auto& [contents, fault] : cases) {
        restart();
        writeStoreFile(contents);
        EXPECT_FALSE(Preferences::hasKey("a")) << contents;
        ASSERT_EQ(warnings().size(), 1u) << contents;
        EXPECT_THAT(warnings()[0], HasSubstr("corrupt")) << contents;
        EXPECT_THAT(warnings()[0], HasSubstr(fault)) << contents;
    }
    Preferences::setInt("fresh", 1);
    ASSERT_TRUE(Preferences::save());
    EXPECT_EQ(storeFile(), "orn-preferences 1\ni fresh 1\n") << "the next save replaces the corrupt file";
}

TEST_F(PreferencesTest, AFailedSaveKeepsTheChangesAndTheOldFile) {
    Preferences::setInt("kept", 1);
    ASSERT_TRUE(Preferences::save());
    const std::string before = storeFile();
    // A folder where the temporary file should go makes the write fail.
    fs::create_directories(Preferences::filePath() + ".tmp");
    Preferences::setInt("kept", 2);
    EXPECT_FALSE(Preferences::save());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("not saved"));
    // The new contents go to the temporary file first, so a failure there leaves the real file as
    // it was.
    EXPECT_EQ(storeFile(), before);
    EXPECT_EQ(Preferences::getInt("kept"), 2);
    fs::remove_all(Preferences::filePath() + ".tmp");
    EXPECT_TRUE(Preferences::save());
    restart();
    EXPECT_EQ(Preferences::getInt("kept"), 2);
}

}  // namespace
}  // namespace orn::engine::testing
