// The asset file header record, the payload scramble and reading loose files.

#include "assets/assets_file_header.h"

#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>

#include <unistd.h>

#include <gmock/gmock.h>

#include "data_folder_fixture.h"

namespace orn {
namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;

// Adds a writer for files in the data folder, where a header looks up its fileName, and a sample
// record shared by the tests.
class AssetsFileHeaderTest : public test::DataFolderTest {
protected:
    void writeFile(const std::string& name, const Bytes& bytes) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // Chosen for the edges of the format: 200 does not fit in the seven bits of one length byte,
    // and the empty dependency must survive as an entry of its own.
    static OrnAssetsFileHeader sample() {
        OrnAssetsFileHeader h;
        h.fileName = "ui/main.ab";
        h.fileType = "ui";
        h.fileSize = 3;
        h.mainAssetName = std::string(200, 'm');  // a two-byte length
        h.depends = std::vector<std::string>{"common", ""};
        return h;
    }
};

TEST_F(AssetsFileHeaderTest, RecordsRoundTripInTheDocumentedByteForm) {
    const Bytes record = OrnAssetsFileHeader::Serialize(sample());
    // Four signature bytes, then 10, the length of "ui/main.ab".
    EXPECT_THAT(Bytes(record.begin(), record.begin() + 5), ElementsAre(0xFF, 0xAB, 0x4A, 0x3F, 10));
    std::size_t consumed = 0;
    auto back = OrnAssetsFileHeader::DeSerialize(record, &consumed);
    ASSERT_TRUE(back);
    // The consumed count tells a reader where the payload behind the record begins.
    EXPECT_EQ(consumed, record.size());
    EXPECT_EQ(back->fileName, "ui/main.ab");
    EXPECT_EQ(back->mainAssetName.size(), 200u);
    EXPECT_EQ(back->fileSize, 3);
    EXPECT_THAT(*back->depends, ElementsAre("common", ""));

    OrnAssetsFileHeader none = sample();
    none.depends.reset();
    auto noDepends = OrnAssetsFileHeader::DeSerialize(OrnAssetsFileHeader::Serialize(none), nullptr);
    EXPECT_FALSE(noDepends->depends.has_value()) << "count 0 reads back as absent";
    // Four bytes that are not the signature mean "not a record" and give null. Input too short to
    // hold a signature is an error instead, as the "empty" case below shows.
    EXPECT_EQ(OrnAssetsFileHeader::DeSerialize(Bytes{0xFF, 0xAB, 0x4A, 0x00, 1, 2}, nullptr), nullptr);
}

TEST_F(AssetsFileHeaderTest, HostileRecordsAreClearErrors) {
    const Bytes good = OrnAssetsFileHeader::Serialize(sample());
    Bytes sig = {0xFF, 0xAB, 0x4A, 0x3F};
    // Puts a valid signature in front, so the case fails on its tail and not earlier.
    auto with = [&](Bytes tail) {
        Bytes b = sig;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // Each row must fail for its own reason. The first string claims 127 bytes with one present,
    // and the next claims 4294967295. Eleven zero bytes fill the fields before the dependency
    // count, and "cut size" ends two bytes into the size.
    const std::vector<Case> cases = {
        {"empty", {}, "signature"},
        {"string past the data", with({0x7F, 'a'}), "runs past"},
        {"absurd length", with({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), "runs past"},
        {"six-byte length", with({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), "more than five"},
        {"huge dependency count", with({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}), "dependency count"},
        {"cut size", with({0, 0, 1, 2}), "file size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            OrnAssetsFileHeader::DeSerialize(c.bytes, nullptr);
            ADD_FAILURE() << "accepted";
        } catch (const AssetsHeaderError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.reason));
        }
    }
    // Every proper prefix that still has the whole signature must throw; the dependencies come
    // last, so no prefix is a complete record.
    for (std::size_t cut = 4; cut < good.size(); ++cut)
        EXPECT_THROW(OrnAssetsFileHeader::DeSerialize(Bytes(good.begin(), good.begin() + cut), nullptr),
                     AssetsHeaderError);
    // The fixed seed repeats the same 2000 changes on each run.
    std::mt19937 random(3);
    for (int i = 0; i < 2000; ++i) {
        Bytes b = good;
        // Skips the first four bytes, so each changed record still gets past the signature check.
        b[4 + random() % (b.size() - 4)] = uint8_t(random());
        // A changed letter may still parse and a changed length may not; the entry point has to
        // return 0 for both.
        EXPECT_EQ(fuzzAssetsFileHeader(b.data(), b.size()), 0);
    }
}

TEST_F(AssetsFileHeaderTest, TheScrambleTouchesTheFirstThirtyBytesOnly) {
    Bytes plain(40);
    std::iota(plain.begin(), plain.end(), 0);
    Bytes coded = plain;
    // Works in place and returns its argument, which lets the calls be nested further down.
    EXPECT_EQ(&OrnAssetsFileHeader::codeAssets(coded), &coded);
    EXPECT_NE(Bytes(coded.begin(), coded.begin() + 30), Bytes(plain.begin(), plain.begin() + 30));
    EXPECT_EQ(Bytes(coded.begin() + 30, coded.end()), Bytes(plain.begin() + 30, plain.end()));
    OrnAssetsFileHeader::decodeAssets(coded);
    EXPECT_EQ(coded, plain);
    // Shorter than the scrambled stretch, so the coding has to stop at the end of the data.
    Bytes shortOne = {1, 2, 3};
    OrnAssetsFileHeader::decodeAssets(OrnAssetsFileHeader::codeAssets(shortOne));
    EXPECT_THAT(shortOne, ElementsAre(1, 2, 3));
}

TEST_F(AssetsFileHeaderTest, LooseFilesReadThroughTheirRecord) {
    OrnAssetsFileHeader record = sample();
    Bytes payload = {7, 8, 9};
    Bytes file = OrnAssetsFileHeader::Serialize(record);
    Bytes coded = payload;
    // Scrambles a copy, so payload stays plain for the comparisons below.
    OrnAssetsFileHeader::codeAssets(coded);
    file.insert(file.end(), coded.begin(), coded.end());
    writeFile("entry", file);

    OrnAssetsFileHeader header;
    header.fileName = "entry";
    EXPECT_EQ(header.getData(), payload);
    // With a payload of 3 bytes, the rest of the file is the record; size holds that length, and
    // the payload starts right behind it.
    EXPECT_EQ(header.size, int64_t(file.size() - 3));
    EXPECT_EQ(header.offset, header.size);
    EXPECT_EQ(header.mainAssetName, record.mainAssetName);
    EXPECT_EQ(header.getData(), payload) << "a second read skips the parse";

    header.fileSize = 5;  // past the end: the tail is zero
    EXPECT_THAT(*header.getData(), ElementsAre(7, 8, 9, 0, 0));
    // A negative size is logged rather than thrown.
    header.fileSize = -1;
    header.getData();
    EXPECT_TRUE(log.contains("is not allowed"));

    // Without a signature the whole file is the payload and comes back unchanged, with no
    // unscrambling; size stays 0 because no record was parsed.
    writeFile("raw", {1, 2, 3, 4, 5});
    OrnAssetsFileHeader raw;
    raw.fileName = "raw";
    EXPECT_THAT(*raw.getData(), ElementsAre(1, 2, 3, 4, 5));
    raw.getData();
    EXPECT_EQ(log.count("尝试加载一个非序列化的资源!! -->raw"), 2u) << "warned on every read";
    EXPECT_EQ(raw.size, 0);

    OrnAssetsFileHeader missing;
    missing.fileName = "absent";
    EXPECT_EQ(missing.getData(), std::nullopt);
}

TEST_F(AssetsFileHeaderTest, ALooseNameThatLeavesTheDataFolderIsNotRead) {
    // The file exists, so an empty result below comes from the refused name and not from a missing
    // file.
    std::ofstream(folder.parent_path() / "orn-outside-the-data-folder", std::ios::binary) << "secret";
    writeFile("inside", {1, 2});
    // A climb, an absolute path, and a climb hidden behind a subfolder: "a/../../x" comes down to
    // "../x".
    for (const std::string name :
         {"../orn-outside-the-data-folder", "/etc/hostname", "a/../../orn-outside-the-data-folder"}) {
        OrnAssetsFileHeader header;
        header.fileName = name;
        EXPECT_EQ(header.getData(), std::nullopt) << name;
    }
    EXPECT_EQ(log.count("文件名不在数据目录内"), 3u);
    OrnAssetsFileHeader inside;
    // A dot in the path is no reason to refuse: the name still resolves inside the folder.
    inside.fileName = "./inside";
    EXPECT_THAT(*inside.getData(), ElementsAre(1, 2));
    std::filesystem::remove(folder.parent_path() / "orn-outside-the-data-folder");
}

}  // namespace
}  // namespace orn
