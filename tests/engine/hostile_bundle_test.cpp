// Files built to cost far more than their size: each is refused with its reason, quickly
// and without a huge allocation.

#include <chrono>
#include <random>
#include <thread>

#include <gmock/gmock.h>

#include "bundle_test_folder.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/asset_bundle_create_request.h"
#include "engine/bundles/asset_bundle_writer.h"
#include "engine/bundles/little_endian.h"
#include "engine/bundles/text_asset.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::HasSubstr;

// A bundle header followed by a raw table and body, so fields can say anything.
std::vector<uint8_t> rawBundle(const std::vector<uint8_t>& table, uint32_t count, uint64_t metadataOffset,
                               uint64_t metadataSize, const std::vector<uint8_t>& body) {
    // The fields go in the order the header has them: magic, version, entry count, table size,
    // metadata offset and metadata size. The table size is taken from the real table; the count
    // and the metadata range are whatever the caller says, true or not.
    std::vector<uint8_t> file(AssetBundleFormat::magic.begin(), AssetBundleFormat::magic.end());
    appendLittleEndian(file, AssetBundleFormat::version);
    appendLittleEndian(file, count);
    appendLittleEndian(file, static_cast<uint32_t>(table.size()));
    appendLittleEndian(file, metadataOffset);
    appendLittleEndian(file, metadataSize);
    file.insert(file.end(), table.begin(), table.end());
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

void appendEntry(std::vector<uint8_t>& table, const std::string& name, uint64_t offset, uint64_t size) {
    // An entry is the name's length in 2 bytes, the name, the kind in 2 bytes, then offset and
    // size in 8 bytes each: 20 bytes plus the name. The length is cut to 16 bits, so names must
    // stay under 65536 bytes.
    appendLittleEndian(table, static_cast<uint16_t>(name.size()));
    table.insert(table.end(), name.begin(), name.end());
    appendLittleEndian(table, static_cast<uint16_t>(AssetKind::Text));
    appendLittleEndian(table, offset);
    appendLittleEndian(table, size);
}

std::vector<uint8_t> withMetadata(const std::string& metadata) {
    // There is no table, so the metadata begins right behind the header.
    return rawBundle({}, 0, AssetBundleFormat::headerSize, metadata.size(), {metadata.begin(), metadata.end()});
}

// n entries of 64 bytes each, all pointing at the same data.
std::vector<uint8_t> overlapping(int n) {
    std::vector<uint8_t> table;
    // The data starts behind the table, whose size is not known yet. Offsets have a fixed width,
    // so a first pass with offset 0 gives the final size, and the second pass writes the real
    // offset. With n = 1000 the entries claim 64000 bytes while the file holds 64.
    for (int i = 0; i < n; ++i) appendEntry(table, "e" + std::to_string(i), 0, 64);
    const uint64_t dataStart = AssetBundleFormat::headerSize + table.size();
    table.clear();
    for (int i = 0; i < n; ++i) appendEntry(table, "e" + std::to_string(i), dataStart, 64);
    return rawBundle(table, n, 0, 0, std::vector<uint8_t>(64, 'x'));
}

// Empty entries with the given names.
std::vector<uint8_t> emptyEntries(const std::vector<std::string>& names) {
    std::vector<uint8_t> table;
    // Measured and rebuilt in two passes as in overlapping(). The offset then points exactly at
    // the end of the file with size 0, so the ranges are in order and a refusal must come from the
    // names or their number.
    for (const auto& name : names) appendEntry(table, name, 0, 0);
    const uint64_t dataStart = AssetBundleFormat::headerSize + table.size();
    table.clear();
    for (const auto& name : names) appendEntry(table, name, dataStart, 0);
    return rawBundle(table, static_cast<uint32_t>(names.size()), 0, 0, {});
}

std::vector<uint8_t> oneEntryNamed(const std::string& name) { return emptyEntries({name}); }

// More entries than a bundle may hold.
std::vector<uint8_t> tooManyEntries() {
    std::vector<std::string> names;
    // The <= is deliberate: it makes maxEntryCount + 1 names, one more than the limit.
    for (uint32_t i = 0; i <= AssetBundleFormat::maxEntryCount; ++i) names.push_back("e" + std::to_string(i));
    return emptyEntries(names);
}

class HostileBundleTest : public EngineTest {
protected:
    BundleTestFolder folder;
};

TEST_F(HostileBundleTest, CostlyFilesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Only 10000 characters, but a parser that recurses would go one call deeper for each opening
    // bracket.
    const std::string deepArray = std::string(5000, '[') + std::string(5000, ']');
    // The padding alone is as long as the cap, so the few characters of JSON around it take the
    // text over.
    const std::string bigMetadata = "{\"pad\":\"" + std::string(AssetBundleFormat::maxMetadataSize, ' ') + "\"}";
    // Each reason is a part of the expected error text. Of the bad names, 0xFF never occurs in
    // UTF-8, C0 AF spells '/' in two bytes instead of one, ED A0 80 stands for the surrogate
    // U+D800, and C3 opens a two-byte character whose second byte is absent.
    const std::vector<Case> cases = {
        {"metadata nested 5000 deep", withMetadata("{\"x\":" + deepArray + "}"), "deeper"},
        {"metadata over the cap", withMetadata(bigMetadata), "over the limit"},
        {"overlapping entries", overlapping(1000), "overlap"},
        {"sub-object that is not there", withMetadata(R"({"subObjects":{"a":["b"]}})"), "sub-object"},
        {"dependencies not names", withMetadata(R"({"dependencies":[1]})"), "dependencies"},
        {"name with a stray byte", oneEntryNamed("ok\xFF"), "not UTF-8"},
        {"name in an overlong form", oneEntryNamed("\xC0\xAF"), "not UTF-8"},
        {"name with a surrogate", oneEntryNamed("\xED\xA0\x80"), "not UTF-8"},
        {"name cut inside a character", oneEntryNamed("caf\xC3"), "not UTF-8"},
        {"more entries than a bundle may hold", tooManyEntries(), "entries are over the limit"},
        {"two entries of one name", emptyEntries({"b", "a", "c", "a"}), "two entries are named 'a'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing per case makes the two errors below belong to it: one from the load out of
        // memory, one from the load out of a file.
        Log::clearHistory();
        EXPECT_EQ(AssetBundle::loadFromMemory(c.name, c.bytes), nullptr);
        EXPECT_EQ(AssetBundle::loadFromFile(folder.store(c.bytes, "case.bundle")), nullptr);
        ASSERT_EQ(errors().size(), 2u);
        EXPECT_THAT(errors()[0], HasSubstr(c.reason));
    }
}

TEST_F(HostileBundleTest, NamesInUtf8OfEveryLengthOpen) {
    // The name mixes characters of one, two, three and four bytes, so the check on names must
    // accept each valid length.
    EXPECT_TRUE(
        AssetBundle::loadFromMemory("utf8", oneEntryNamed("h\xC3\xA9ros \xE8\x8B\xB1\xE9\x9B\x84 \xF0\x9F\x97\xA1")));
}

TEST_F(HostileBundleTest, AnEntryOverTheSizeCapIsRefusedWithoutReadingIt) {
    // A sparse file: 8 GiB on paper, a few bytes on disk.
    std::vector<uint8_t> table;
    const uint64_t huge = uint64_t{8} << 30;
    // The sum is the size of this one-entry table: 2 for the name's length, 4 for "huge", 2 for
    // the kind and 16 for offset and size. The data therefore starts right behind the table.
    appendEntry(table, "huge", AssetBundleFormat::headerSize + 2 + 4 + 2 + 16, huge);
    const std::string path = folder.store(rawBundle(table, 1, 0, 0, {}), "sparse.bundle");
    // Stretches the file until the entry's whole range lies inside it; otherwise the entry could
    // be refused for running past the end and the size cap would go untested.
    std::filesystem::resize_file(path, AssetBundleFormat::headerSize + table.size() + huge);
    EXPECT_EQ(AssetBundle::loadFromFile(path), nullptr);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("over the limit"));
}

TEST_F(HostileBundleTest, AnAsynchronousLoadChecksTheHeaderBeforeReadingTheFile) {
    // A sparse file of 64 GiB with a wrong magic: refused for the magic, not for its size.
    std::vector<uint8_t> bytes(AssetBundleFormat::headerSize, 0);
    const std::string path = folder.store(bytes, "sparse.bundle");
    std::filesystem::resize_file(path, uint64_t{64} << 30);
    // The wait below only sleeps and steps no frame, so the request has to finish without the
    // engine's loop. If the file were read before its header was checked, the wait would cover 64
    // GiB.
    auto request = AssetBundle::loadFromFileAsync(path);
    while (!request->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(request->assetBundle(), nullptr);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("wrong magic"));
}

TEST_F(HostileBundleTest, AManifestOverItsBoundIsRefused) {
    AssetBundleWriter writer;
    std::string text = R"({"bundles": [{"name": "ui", "dependencies": []}], "pad": ")";
    // The padding keeps the manifest well-formed JSON but longer than its bound. The bundle around
    // it still opens; the refusal comes when the manifest itself is loaded.
    text += std::string(AssetBundleFormat::maxManifestSize, ' ') + "\"}";
    writer.add(std::string(AssetBundleFormat::manifestName), AssetKind::Manifest, {text.begin(), text.end()});
    auto bundle = AssetBundle::loadFromMemory("manifest", writer.bytes());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->loadAsset(AssetBundleFormat::manifestName), nullptr);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], HasSubstr("over the limit"));
}

TEST_F(HostileBundleTest, ABundleAtTheEntryBoundOpensAndLoadsWhole) {
    AssetBundleWriter writer;
    // Exactly maxEntryCount entries, one fewer than tooManyEntries() makes: the limit itself is
    // still allowed.
    for (uint32_t i = 0; i < AssetBundleFormat::maxEntryCount; ++i) writer.addText(std::to_string(i), "");
    auto bundle = AssetBundle::loadFromMemory("bound", writer.bytes());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->loadAllAssets().size(), AssetBundleFormat::maxEntryCount);
    bundle->unload(true);
}

TEST_F(HostileBundleTest, ManyEntriesLoadByNameWithoutScanning) {
    AssetBundleWriter writer;
    constexpr int count = 50000;
    for (int i = 0; i < count; ++i) writer.addText("entry" + std::to_string(i), "v");
    auto bundle = AssetBundle::loadFromMemory("many", writer.bytes());
    ASSERT_TRUE(bundle);
    // Every name once: a scan per look-up would take seconds, a map look-up a blink.
    for (int i = 0; i < count; i += 7) ASSERT_TRUE(bundle->contains("entry" + std::to_string(i)));
    // Near misses: an empty name, a bare prefix, the number just past the last entry and a real
    // name with one more character. Only an exact match may count.
    for (auto missing : {"", "entry", "entry50000", "entry1x", "zzz"})
        EXPECT_FALSE(bundle->contains(missing)) << missing;
    EXPECT_EQ(bundle->loadTextAsset("entry49999")->text(), "v");
}

TEST_F(HostileBundleTest, RandomBytesNeverCrash) {
    // One entry, one dependency and one sub-object, so that the changed bytes can fall in the
    // table, in the data or in metadata that has something in it.
    AssetBundleWriter writer;
    writer.addText("a", "text");
    writer.addDependency("b");
    writer.addSubObject("a", "a");
    const std::vector<uint8_t> good = writer.bytes();
    // The fixed seed gives the same byte changes on each run, so a failing round can be repeated.
    std::mt19937 random(12);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = good;
        // Overwrites one to four bytes. A new value may equal the old one, so a round can leave
        // the bundle as it was.
        for (int flips = 1 + int(random() % 4); flips > 0; --flips)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        EXPECT_EQ(fuzzAssetBundleIndex(bytes.data(), bytes.size()), 0);
        // A changed bundle may open or be refused, and both are fine here, so the result is not
        // checked. One that opens has its assets loaded too, to take the damage past the index and
        // into the loading code.
        if (auto bundle = AssetBundle::loadFromMemory("fuzzed", bytes)) bundle->loadAllAssets();
    }
}

}  // namespace
}  // namespace orn::engine::testing
