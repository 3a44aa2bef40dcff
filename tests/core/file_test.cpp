/*
 * Runs whole-file reads and writes, moves, copies, deletes, folder operations and wildcard
 * matching, the file part of it on the real file system. The fixture gives each test its own
 * folder under the system temp directory, and `at` turns a relative name into a path inside it, so
 * no test sees another's files. Failures are expected as exceptions, and several tests then look
 * at the disk again to see what survived. The wildcard cases touch no files and run as a table
 * outside the fixture.
 */
#include "core/file.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/directory.h"

namespace orn {
namespace {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps the tests of one run
        // apart. generic_string yields forward slashes, which the exact path comparisons made with
        // `at` depend on.
        root = (fs::temp_directory_path() / ("orn-file-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .generic_string();
        // A run that died before TearDown can leave a folder behind, and its process id can come
        // round again, so the test starts by emptying it.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    std::string at(const std::string& rel) const { return root + "/" + rel; }

    std::string root;
};

TEST_F(FileTest, WholeFilesRoundTripAndTextHonoursByteOrderMarks) {
    // The zeros would cut short any code that treats the data as a C string, and the newline would
    // change under text-mode translation.
    const std::vector<uint8_t> bytes = {0, 1, 2, 255, '\n', 0};
    OrnFile::writeAllBytes(at("b.bin"), bytes);
    EXPECT_EQ(OrnFile::readAllBytes(at("b.bin")), bytes);
    OrnFile::writeAllText(at("t.txt"), "héllo 世界");
    EXPECT_EQ(OrnFile::readAllBytes(at("t.txt")).size(), std::string("héllo 世界").size()) << "no mark written";

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each row spells "hé" in another encoding, so one expected string serves all. The UTF-32 LE
    // mark FF FE 00 00 begins with the UTF-16 LE mark FF FE, so a reader must test the longer mark
    // first or it would take that row for UTF-16 with zero characters in it.
    const Case cases[] = {
        {"plain UTF-8", {'h', 0xC3, 0xA9}},
        {"UTF-8 mark", {0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9}},
        {"UTF-16 LE", {0xFF, 0xFE, 'h', 0, 0xE9, 0}},
        {"UTF-16 BE", {0xFE, 0xFF, 0, 'h', 0, 0xE9}},
        {"UTF-32 LE", {0xFF, 0xFE, 0, 0, 'h', 0, 0, 0, 0xE9, 0, 0, 0}},
        {"UTF-32 BE", {0, 0, 0xFE, 0xFF, 0, 0, 0, 'h', 0, 0, 0, 0xE9}},
    };
    for (const auto& c : cases) {
        OrnFile::writeAllBytes(at("enc.txt"), c.bytes);
        EXPECT_EQ(OrnFile::readAllText(at("enc.txt")), "h\xC3\xA9") << c.name;
    }
    // After the mark come the units D83D and DE00, which combine as 10000 + (3D << 10) + 200 =
    // 1F600 in hex, four bytes in UTF-8. Converting each half alone would give two invalid
    // three-byte sequences.
    OrnFile::writeAllBytes(at("pair.txt"), std::vector<uint8_t>{0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE});
    EXPECT_EQ(OrnFile::readAllText(at("pair.txt")), "\xF0\x9F\x98\x80") << "a surrogate pair is one character";
}

TEST_F(FileTest, MovesAndCopiesCreateTheFolderAndReplaceTheDestination) {
    OrnFile::writeAllText(at("src.txt"), "new");
    OrnFile::writeAllText(at("dest.txt"), "old");
    OrnFile::move(at("src.txt"), at("dest.txt"));
    EXPECT_FALSE(OrnFile::exists(at("src.txt")));
    EXPECT_EQ(OrnFile::readAllText(at("dest.txt")), "new");

    // Neither "deep" nor "deep/er" exists yet, so the move has to make both levels before it can
    // rename.
    OrnFile::move(at("dest.txt"), at("deep/er/moved.txt"));
    EXPECT_EQ(OrnFile::readAllText(at("deep/er/moved.txt")), "new");
    OrnFile::writeAllText(at("copy.txt"), "old copy");
    OrnFile::copy(at("deep/er/moved.txt"), at("copy.txt"));
    OrnFile::copy(at("deep/er/moved.txt"), at("other/copy.txt"));
    EXPECT_EQ(OrnFile::readAllText(at("copy.txt")), "new");
    EXPECT_EQ(OrnFile::readAllText(at("other/copy.txt")), "new");
    EXPECT_TRUE(OrnFile::exists(at("deep/er/moved.txt"))) << "a copy keeps its source";
}

TEST_F(FileTest, AFailedMoveKeepsTheDestination) {
    OrnFile::writeAllText(at("dest.txt"), "precious");
    // An implementation that removed the destination before finding the source missing would lose
    // "precious" here.
    EXPECT_THROW(OrnFile::move(at("missing.txt"), at("dest.txt")), fs::filesystem_error);
    EXPECT_EQ(OrnFile::readAllText(at("dest.txt")), "precious");
    // The inner folder keeps "folder" from being empty, so it cannot simply be removed to make
    // room for the file.
    fs::create_directories(at("folder/inside"));
    OrnFile::writeAllText(at("f.txt"), "x");
    EXPECT_THROW(OrnFile::move(at("f.txt"), at("folder")), fs::filesystem_error) << "a non-empty folder is in the way";
    EXPECT_TRUE(OrnFile::exists(at("f.txt")));
}

TEST_F(FileTest, DeletingAndErrors) {
    // Deleting what is not there counts as done, while reading or copying a missing file throws.
    EXPECT_NO_THROW(OrnFile::delete_(at("missing.txt")));
    OrnFile::writeAllText(at("x.txt"), "x");
    OrnFile::delete_(at("x.txt"));
    EXPECT_FALSE(OrnFile::exists(at("x.txt")));
    EXPECT_THROW(OrnFile::readAllBytes(at("missing.txt")), fs::filesystem_error);
    EXPECT_THROW(OrnFile::readAllBytes(root), fs::filesystem_error) << "a folder is not a file";
    // exists answers for files alone: root is on disk, yet the result is false.
    EXPECT_FALSE(OrnFile::exists(root));
    EXPECT_THROW(OrnFile::copy(at("missing.txt"), at("y.txt")), fs::filesystem_error);
    // Unlike move and copy, a write does not create the missing parent folders.
    EXPECT_THROW(OrnFile::writeAllBytes(at("no/folder/z.bin"), std::vector<uint8_t>{1}), fs::filesystem_error);
    OrnDirectory::create(at("folder"), true);
    EXPECT_THROW(OrnFile::delete_(at("folder")), fs::filesystem_error) << "a folder is not a file";
    EXPECT_TRUE(OrnDirectory::exists(at("folder")));
}

TEST_F(FileTest, FoldersAreCreatedListedMovedAndDeleted) {
    // With false the last part of the path is taken as a file name and just the folders above it
    // are made; with true the whole path is a folder.
    OrnDirectory::create(at("a/b/c.txt"), false);
    EXPECT_TRUE(OrnDirectory::exists(at("a/b")));
    EXPECT_FALSE(OrnFile::exists(at("a/b/c.txt"))) << "no file is made";
    OrnDirectory::create(at("x/y"), true);
    EXPECT_TRUE(OrnDirectory::exists(at("x/y")));
    EXPECT_NO_THROW(OrnDirectory::create(at("x/y"), true)) << "an existing folder is left as it is";
    // There is no folder part in this name, so the argument itself is rejected and the error is
    // not a file system one.
    EXPECT_THROW(OrnDirectory::create("nofolder.txt", false), std::invalid_argument);

    OrnFile::writeAllText(at("a/one.lua"), "");
    OrnFile::writeAllText(at("a/b/two.lua"), "");
    OrnFile::writeAllText(at("a/b/two.txt"), "");
    // The search descends into subfolders and the exact comparison fixes the order by path:
    // "a/b/two.lua" comes before "a/one.lua" because 'b' sorts before 'o'.
    EXPECT_EQ(OrnDirectory::GetFiles(at("a"), "*.lua"), (std::vector<std::string>{at("a/b/two.lua"), at("a/one.lua")}));
    EXPECT_EQ(OrnDirectory::GetFiles(at("a"), "t?o.*").size(), 2u);
    EXPECT_EQ(OrnDirectory::getDirectories(root, "*"),
              (std::vector<std::string>{at("a"), at("a/b"), at("x"), at("x/y")}));

    OrnDirectory::move(at("x"), at("moved"));
    EXPECT_TRUE(OrnDirectory::exists(at("moved/y")));
    // Folder moves refuse an existing destination, whereas file moves replace one.
    EXPECT_THROW(OrnDirectory::move(at("moved"), at("a")), fs::filesystem_error) << "an existing destination";
    EXPECT_THROW(OrnDirectory::delete_(at("moved")), fs::filesystem_error) << "not empty";
    OrnDirectory::delete_(at("moved/y"));
    EXPECT_FALSE(OrnDirectory::exists(at("moved/y")));
    EXPECT_THROW(OrnDirectory::delete_(at("a/one.lua")), fs::filesystem_error) << "a file is not a folder";
}

TEST(WildcardTest, MatchesLikeFileNameWildcards) {
    struct Case {
        const char *name, *pattern;
        bool match;
    };
    // A star may have to give way and try again. For "abcbd" and "a*bd", stopping at the first b
    // finds c where d is wanted, so the star must take "bc". In "文x文y" with "*文?" it must likewise
    // pass the first 文. The pattern has to cover the whole name, which is why "res" does not match
    // "resource".
    const Case cases[] = {
        {"a.lua", "*.lua", true},
        {"a.lua.bak", "*.lua", false},
        {"a.lua", "*", true},
        {"", "*", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"aXbXc", "a*b*c", true},
        {"abcbd", "a*bd", true},
        {"abc", "abc", true},
        {"abd", "abc", false},
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"x.data", "*.d?ta", true},
        {"res", "res*", true},
        {"resource", "res", false},
        // "?" is one character, however many bytes it takes in UTF-8.
        {"文件.txt", "??.txt", true},
        {"文件.txt", "?.txt", false},
        {"文a", "?a", true},
        {"a文文b", "a*?b", true},
        {"文x文y", "*文?", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrnDirectory::matches(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

}  // namespace
}  // namespace orn
