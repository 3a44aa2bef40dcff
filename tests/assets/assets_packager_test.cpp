// Packages: chains, look-ups and upgrades that replace the file only when complete.

#include "assets/assets_packager.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gmock/gmock.h>

#include "data_folder_fixture.h"

namespace orn {
namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;

class AssetsPackagerTest : public test::DataFolderTest {
protected:
    // A raw loose file and a header naming it.
    AssetsFileHeaderPtr loose(const std::string& name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
        auto header = std::make_shared<OrnAssetsFileHeader>();
        header->fileName = name;
        return header;
    }
    AssetsPackagerPtr package(const std::string& name) {
        auto p = std::make_shared<OrnAssetsPackager>();
        EXPECT_TRUE(p->initFile((folder / name).string()));
        return p;
    }
    static std::string text(const std::optional<Bytes>& b) { return b ? std::string(b->begin(), b->end()) : "-"; }
};

TEST_F(AssetsPackagerTest, UpgradeMergesDeletesAndReopens) {
    auto p = package("packageFile.pck");
    EXPECT_FALSE(p->isValid());
    int32_t cur = -1, total = -1;
    EXPECT_TRUE(p->upgrade(std::nullopt, std::optional<std::vector<AssetsFileHeaderPtr>>{}, cur, total));
    EXPECT_EQ(cur, 1);
    EXPECT_EQ(total, 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "packageFile.pck")) << "nothing written";

    ASSERT_TRUE(
        p->upgrade(std::nullopt, std::vector{loose("a", "alpha"), loose("b", std::string(40, 'b'))}, cur, total));
    EXPECT_EQ(cur, total);
    EXPECT_EQ(total, 4);
    EXPECT_THAT(p->entryNames(), ElementsAre("a", "b"));
    EXPECT_EQ(text(p->getFile("b")), std::string(40, 'b'));
    std::filesystem::remove(folder / "a");
    std::filesystem::remove(folder / "b");
    EXPECT_EQ(text(p->getFileHeader("a")->getData()), "alpha") << "now read from the package";

    ASSERT_TRUE(p->upgrade(std::vector<std::string>{"b"}, std::vector{loose("a", "new alpha"), loose("c", "gamma")},
                           cur, total));
    EXPECT_THAT(p->entryNames(), ElementsAre("a", "c"));
    EXPECT_EQ(text(p->getFile("a")), "new alpha");
    auto reopened = package("packageFile.pck");
    EXPECT_EQ(text(reopened->getFile("c")), "gamma");
    EXPECT_EQ(reopened->fileHeader()->maj, 1);

    ASSERT_TRUE(p->upgrade(std::vector<std::string>{"a", "c"}, std::vector<AssetsFileHeaderPtr>{}, cur, total));
    EXPECT_EQ(cur, 4) << "every table entry counts, excluded or not";
    EXPECT_EQ(total, 4);
    EXPECT_EQ(std::filesystem::file_size(folder / "packageFile.pck"), OrnAssetsPackageFileHeader::recordSize);
    ASSERT_TRUE(p->upgrade(std::nullopt, std::vector<AssetsFileHeaderPtr>{}, cur, total));
    EXPECT_EQ(cur, 2) << "an empty package and nothing to add";
    EXPECT_EQ(total, 2);
}

TEST_F(AssetsPackagerTest, AnEntryWithoutPayloadFailsTheUpgradeAndKeepsTheOldPackage) {
    auto p = package("packageFile.pck");
    int32_t cur = 0, total = 0;
    ASSERT_TRUE(p->upgrade(std::nullopt, std::vector{loose("a", "alpha")}, cur, total));
    const auto before = std::filesystem::file_size(folder / "packageFile.pck");
    auto missing = std::make_shared<OrnAssetsFileHeader>();
    missing->fileName = "never-written";
    EXPECT_FALSE(p->upgrade(std::nullopt, std::vector{loose("b", "beta"), missing}, cur, total));
    EXPECT_TRUE(log.contains("no payload for 'never-written'"));
    EXPECT_EQ(std::filesystem::file_size(folder / "packageFile.pck"), before);
    EXPECT_FALSE(std::filesystem::exists(folder / "packageFile.pck.temp"));
    EXPECT_EQ(text(package("packageFile.pck")->getFile("a")), "alpha");
}

TEST_F(AssetsPackagerTest, ChainsLookUpTheLastCombinedFirst) {
    auto first = package("one.pck");
    auto second = package("two.pck");
    int32_t cur = 0, total = 0;
    first->upgrade(std::nullopt, std::vector{loose("shared", "from one"), loose("only1", "1")}, cur, total);
    second->upgrade(std::nullopt, std::vector{loose("shared", "from two")}, cur, total);
    first->combine(second);
    EXPECT_EQ(first->getFileHeader("shared")->packager.lock(), second);
    EXPECT_EQ(text(first->getFileHeader("shared")->getData()), "from two");
    EXPECT_EQ(text(first->getFileHeader("only1")->getData()), "1");
    auto a = first->getFileHeader("nowhere"), b = first->getFileHeader("nowhere");
    EXPECT_NE(a, b) << "a fresh loose-file header each time";
    EXPECT_EQ(a->packager.lock(), nullptr);

    auto merged = package("merged.pck");
    merged->upgrade(std::nullopt, std::optional{std::vector{first, second}}, cur, total);
    EXPECT_THAT(merged->entryNames(), ElementsAre("only1", "shared"));
    first->close();
    EXPECT_EQ(first->packageFilePath(), "");
    EXPECT_EQ(second->packageFilePath(), "") << "the chain closes from its far end";
    EXPECT_FALSE(first->isValid());
}

TEST_F(AssetsPackagerTest, DamagedPackagesAreRefused) {
    std::ofstream(folder / "bad.pck", std::ios::binary) << "OPKG\1\0\0\0\0\0\0\0\xFF\xAB\x4A\x3F\x01";
    auto p = std::make_shared<OrnAssetsPackager>();
    EXPECT_FALSE(p->initFile((folder / "bad.pck").string()));
    EXPECT_FALSE(p->isValid());
    std::ofstream(folder / "junk.pck", std::ios::binary) << "not a package";
    EXPECT_FALSE(p->initFile((folder / "junk.pck").string()));
}

}  // namespace
}  // namespace orn
