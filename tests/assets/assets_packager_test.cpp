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

// Works in a data folder that holds loose files and packages side by side. Headers from loose()
// read their payload from that folder until an upgrade has packed it.
class AssetsPackagerTest : public test::DataFolderTest {
protected:
    // A raw loose file and a header naming it.
    AssetsFileHeaderPtr loose(const std::string& name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
        auto header = std::make_shared<OrnAssetsFileHeader>();
        header->fileName = name;
        return header;
    }
    // Expects the open to succeed, which it also does for a file that does not exist yet; such a
    // package is simply not valid until its first upgrade.
    AssetsPackagerPtr package(const std::string& name) {
        auto p = std::make_shared<OrnAssetsPackager>();
        EXPECT_TRUE(p->initFile((folder / name).string()));
        return p;
    }
    // A missing payload shows as "-", which keeps it apart from an empty one.
    static std::string text(const std::optional<Bytes>& b) { return b ? std::string(b->begin(), b->end()) : "-"; }
};

TEST_F(AssetsPackagerTest, UpgradeMergesDeletesAndReopens) {
    auto p = package("packageFile.pck");
    EXPECT_FALSE(p->isValid());
    int32_t cur = -1, total = -1;
    // With neither removals nor additions the upgrade succeeds as a single step, 1 of 1, and
    // touches no file.
    EXPECT_TRUE(p->upgrade(std::nullopt, std::optional<std::vector<AssetsFileHeaderPtr>>{}, cur, total));
    EXPECT_EQ(cur, 1);
    EXPECT_EQ(total, 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "packageFile.pck")) << "nothing written";

    // The totals in this test come to 2, plus the entries of the old table, plus the files added:
    // here 2 + 0 + 2 = 4.
    ASSERT_TRUE(
        p->upgrade(std::nullopt, std::vector{loose("a", "alpha"), loose("b", std::string(40, 'b'))}, cur, total));
    EXPECT_EQ(cur, total);
    EXPECT_EQ(total, 4);
    EXPECT_THAT(p->entryNames(), ElementsAre("a", "b"));
    // At 40 bytes it is longer than the 30 scrambled ones, so both the coded and the plain part
    // make the round trip.
    EXPECT_EQ(text(p->getFile("b")), std::string(40, 'b'));
    // With the loose files gone, the payload can only come from the package.
    std::filesystem::remove(folder / "a");
    std::filesystem::remove(folder / "b");
    EXPECT_EQ(text(p->getFileHeader("a")->getData()), "alpha") << "now read from the package";

    // Removes, replaces and adds in one pass; for a, the file given wins over the entry already
    // packed.
    ASSERT_TRUE(p->upgrade(std::vector<std::string>{"b"}, std::vector{loose("a", "new alpha"), loose("c", "gamma")},
                           cur, total));
    EXPECT_THAT(p->entryNames(), ElementsAre("a", "c"));
    EXPECT_EQ(text(p->getFile("a")), "new alpha");
    // A second object reads the file from disk, which checks what was written and not just the
    // table in memory.
    auto reopened = package("packageFile.pck");
    EXPECT_EQ(text(reopened->getFile("c")), "gamma");
    EXPECT_EQ(reopened->fileHeader()->maj, 1);

    ASSERT_TRUE(p->upgrade(std::vector<std::string>{"a", "c"}, std::vector<AssetsFileHeaderPtr>{}, cur, total));
    EXPECT_EQ(cur, 4) << "every table entry counts, excluded or not";
    EXPECT_EQ(total, 4);
    // With every entry removed, only the package header remains.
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
    // The valid file comes before the missing one, so the upgrade may already have written
    // something when it fails. The result must still be the old package and no temporary file.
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
    // Puts second behind first. Look-ups favour the package combined last, so "shared" comes from
    // two.pck while "only1" is still found in one.pck.
    first->combine(second);
    EXPECT_EQ(first->getFileHeader("shared")->packager.lock(), second);
    EXPECT_EQ(text(first->getFileHeader("shared")->getData()), "from two");
    EXPECT_EQ(text(first->getFileHeader("only1")->getData()), "1");
    // A name in no package gives a header without a packager, which reads a loose file of that
    // name instead.
    auto a = first->getFileHeader("nowhere"), b = first->getFileHeader("nowhere");
    EXPECT_NE(a, b) << "a fresh loose-file header each time";
    EXPECT_EQ(a->packager.lock(), nullptr);

    auto merged = package("merged.pck");
    // Given packages instead of headers, the upgrade merges their entries; "shared" is in both but
    // is written once.
    merged->upgrade(std::nullopt, std::optional{std::vector{first, second}}, cur, total);
    EXPECT_THAT(merged->entryNames(), ElementsAre("only1", "shared"));
    // Closing the head closes the packages chained behind it as well.
    first->close();
    EXPECT_EQ(first->packageFilePath(), "");
    EXPECT_EQ(second->packageFilePath(), "") << "the chain closes from its far end";
    EXPECT_FALSE(first->isValid());
}

TEST_F(AssetsPackagerTest, DamagedPackagesAreRefused) {
    std::ofstream(folder / "bad.pck", std::ios::binary) << "OPKG\1\0\0\0\0\0\0\0\xFF\xAB\x4A\x3F\x01";
    // Made directly, because package() expects the open to succeed.
    auto p = std::make_shared<OrnAssetsPackager>();
    EXPECT_FALSE(p->initFile((folder / "bad.pck").string()));
    EXPECT_FALSE(p->isValid());
    std::ofstream(folder / "junk.pck", std::ios::binary) << "not a package";
    EXPECT_FALSE(p->initFile((folder / "junk.pck").string()));
}

// A package file written record by record: the package header, then each entry's record
// (claiming `claimed` bytes, or the payload's own size) and its payload.
struct RawEntry {
    std::string name;
    std::string payload;
    // When set, the record states this size whatever the payload holds, which is how a false size
    // gets into a file.
    std::optional<int64_t> claimed = std::nullopt;
    // Serves to make a record as long as a test needs.
    std::string mainAssetName = {};
};

// Writes the entries just as given, so it can produce duplicate names and false sizes. The payload
// is scrambled as in a real package, because reading an entry unscrambles it.
void writePackage(const std::filesystem::path& path, const std::vector<RawEntry>& entries) {
    std::ofstream out(path, std::ios::binary);
    OrnAssetsPackageFileHeader::Serialize(out, OrnAssetsPackageFileHeader{});
    for (const auto& entry : entries) {
        OrnAssetsFileHeader record;
        record.fileName = entry.name;
        record.fileSize = entry.claimed.value_or(static_cast<int64_t>(entry.payload.size()));
        record.mainAssetName = entry.mainAssetName;
        OrnAssetsFileHeader::Serialize(out, record);
        Bytes payload(entry.payload.begin(), entry.payload.end());
        OrnAssetsFileHeader::codeAssets(payload);
        out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
    }
}

// Added to the payload's offset, INT64_MAX overflows, and so does INT64_MAX - 20, since the record
// alone is longer than 20 bytes; -1 would step backwards. A plain "offset + size > end" test could
// miss all of them.
TEST_F(AssetsPackagerTest, ASizeThatWouldWrapIsRefusedAndTheDamagedPackageIsNeverRewritten) {
    for (const int64_t size : {INT64_MAX, INT64_MAX - 20, int64_t{-1}}) {
        SCOPED_TRACE(size);
        writePackage(folder / "bad.pck", {{"first", "one", size}, {"hidden", "two"}});
        const auto before = std::filesystem::file_size(folder / "bad.pck");
        auto p = std::make_shared<OrnAssetsPackager>();
        EXPECT_FALSE(p->initFile((folder / "bad.pck").string()));
        EXPECT_TRUE(log.contains("runs past the package"));
        EXPECT_FALSE(p->isValid());
        int32_t cur = 0, total = 0;
        // The entry "hidden" lies behind the bad size and was never reached. A rewrite from the
        // incomplete table would lose it for good, so the upgrade is refused although the new file
        // is fine.
        EXPECT_FALSE(p->upgrade(std::nullopt, std::vector{loose("new", "n")}, cur, total));
        EXPECT_TRUE(log.contains("could not be read"));
        EXPECT_EQ(std::filesystem::file_size(folder / "bad.pck"), before) << "the damaged package stays as it was";
    }
}

TEST_F(AssetsPackagerTest, RecordsAcrossTheReadsOfTheFileAndLongRecordsOpen) {
    // Payloads that put the next record across the end of each read, a record longer than a
    // read, and many small entries after them.
    std::vector<RawEntry> entries;
    // Each payload is 3 bytes shorter than the one before, from 1048546 down to 1048429, so the
    // following records start at shifting places around the 1 MiB marks.
    for (int i = 0; i < 40; ++i)
        entries.push_back({"pad" + std::to_string(i), std::string((std::size_t{1} << 20) - 30 - i * 3, 'p')});
    // The name alone takes 3 MiB; the small entries behind it show that the reader finds its place
    // again afterwards.
    entries.push_back({"long", "payload", std::nullopt, std::string(std::size_t{3} << 20, 'm')});
    for (int i = 0; i < 5000; ++i) entries.push_back({"small" + std::to_string(i), std::to_string(i)});
    writePackage(folder / "big.pck", entries);
    auto p = package("big.pck");
    EXPECT_EQ(p->entryNames().size(), entries.size());
    // Sizes of a sample, every seventh entry from 0 to 35, are compared with the formula that made
    // them.
    for (int i = 0; i < 40; i += 7)
        EXPECT_EQ(p->getFileHeader("pad" + std::to_string(i))->fileSize, int64_t((std::size_t{1} << 20) - 30 - i * 3));
    EXPECT_EQ(p->getFileHeader("long")->mainAssetName.size(), std::size_t{3} << 20);
    EXPECT_EQ(text(p->getFile("long")), "payload");
    EXPECT_EQ(text(p->getFile("small4999")), "4999");

    // A record longer than any read allows is damage.
    writePackage(folder / "huge.pck", {{"x", "y", std::nullopt, std::string(std::size_t{17} << 20, 'm')}, {"z", "z"}});
    auto refused = std::make_shared<OrnAssetsPackager>();
    // The 3 MiB record above opens and this one of 17 MiB does not, so the limit lies between the
    // two.
    EXPECT_FALSE(refused->initFile((folder / "huge.pck").string()));
}

TEST_F(AssetsPackagerTest, ANameGivenTwiceKeepsItsFirstEntry) {
    writePackage(folder / "twice.pck", {{"a", "first"}, {"a", "second"}, {"b", "bee"}});
    auto p = package("twice.pck");
    EXPECT_THAT(p->entryNames(), ElementsAre("a", "b"));
    EXPECT_EQ(text(p->getFile("a")), "first");
    int32_t cur = 0, total = 0;
    writePackage(folder / "other.pck", {{"c", "one c"}});
    auto other = package("other.pck");
    // The same name twice in one request, once from a package and once loose: the first in the
    // list is written and the second skipped.
    ASSERT_TRUE(p->upgrade(std::nullopt, std::vector{other->getFileHeader("c"), loose("c", "other c")}, cur, total));
    EXPECT_EQ(text(package("twice.pck")->getFile("c")), "one c") << "upgrade writes each name once";
}

TEST_F(AssetsPackagerTest, AShortPayloadFailsTheUpgrade) {
    writePackage(folder / "cut.pck", {{"a", std::string(100, 'a')}, {"b", std::string(100, 'b')}});
    auto p = package("cut.pck");
    // Another writer cuts the package inside b's payload after it was opened.
    std::filesystem::resize_file(folder / "cut.pck", std::filesystem::file_size(folder / "cut.pck") - 10);
    int32_t cur = 0, total = 0;
    // The table read at opening still claims 100 bytes for b, of which 90 are left. Copying the
    // old entries has to notice this, or the new package would carry a damaged b.
    EXPECT_FALSE(p->upgrade(std::nullopt, std::vector{loose("c", "c")}, cur, total));
    EXPECT_TRUE(log.contains("the payload of 'b' is cut short"));
    EXPECT_FALSE(std::filesystem::exists(folder / "cut.pck.temp"));
}

TEST_F(AssetsPackagerTest, ACombineThatWouldLoopIsRefusedAndChainedReadsUseTheirOwnPackage) {
    // The 500 bytes of padding make one.pck long enough that reading it at an offset meant for
    // two.pck would give wrong bytes rather than fail.
    writePackage(folder / "one.pck", {{"pad", std::string(500, 'p')}, {"mine", "from one"}});
    writePackage(folder / "two.pck", {{"theirs", "from two"}});
    auto first = package("one.pck");
    auto second = package("two.pck");
    EXPECT_FALSE(first->combine(first));
    EXPECT_TRUE(first->combine(second));
    EXPECT_FALSE(first->combine(second)) << "twice";
    // The chain would run first, second, first and so on, and a look-up walking it would not end.
    EXPECT_FALSE(second->combine(first)) << "back to the start";
    // A refused combine leaves the link as it was.
    EXPECT_EQ(second->mNextFile, nullptr);
    EXPECT_EQ(text(first->getFile("theirs")), "from two") << "read from two.pck, not at that offset of one.pck";
    EXPECT_EQ(text(first->getFile(first->getFileHeader("mine"))), "from one");
    // In neither package and not a loose file either, so there is no payload.
    EXPECT_EQ(text(first->getFileHeader("nowhere")->getData()), "-");
}

}  // namespace
}  // namespace orn
