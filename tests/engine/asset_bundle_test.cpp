/*
 * Writes small bundles to a temporary folder and loads them back, to check the file format, the
 * lifetime of loaded assets and the refusal of damaged files. Most tests start from one sample
 * bundle, which is either written straight to a path or turned into bytes that a test cuts or
 * patches before storing them. A refused load has to return null and leave its reason in the log,
 * where the tests read it through errors(). The tests on damage depend on the exact layout of the
 * sample, so its names, order and contents are tied to the offsets further down.
 */
#include "engine/bundles/asset_bundle.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gmock/gmock.h>

#include "engine/bundles/asset_bundle_writer.h"
#include "engine/bundles/text_asset.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and removes it afterwards.
class AssetBundleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folders.
        // Anything left from an earlier process with the same id is removed before the folder is
        // made.
        folder = fs::temp_directory_path() / ("orn-bundle-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The engine goes down first, and only then does the folder its bundles were loaded from
        // disappear.
        EngineTest::TearDown();
        fs::remove_all(folder);
    }

    // The stream is a temporary, so it is closed and the bytes are written out before the path is
    // returned. Storing under the same name again replaces the earlier contents.
    std::string store(const std::vector<uint8_t>& bytes, const std::string& name = "raw.bundle") {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // Changing a name, its length or the order moves the fields that the damage test patches. The
    // contents are 14, 4 and 0 bytes long, and that test counts on these sizes too.
    static AssetBundleWriter sample() {
        AssetBundleWriter writer;
        writer.addText("scripts/main.lua", "print('hello')");
        writer.add("binary", AssetKind::Text, {0, 1, 0, 255});
        writer.addText("blanks", "");  // six letters, like "binary"
        return writer;
    }

    fs::path folder;
};

TEST_F(AssetBundleTest, WrittenBundlesLoadBack) {
    AssetBundleWriter writer = sample();
    writer.addDependency("shared");
    // A kind the loader doesn't know must not spoil the bundle: the entry is listed with the
    // others, and only loading it fails, with one error.
    writer.add("future kind", static_cast<AssetKind>(99), {1, 2, 3});
    const std::string path = (folder / "sample.bundle").string();
    ASSERT_TRUE(writer.write(path));

    auto bundle = AssetBundle::loadFromFile(path);
    ASSERT_TRUE(bundle);
    EXPECT_THAT(bundle->assetNames(), ElementsAre("scripts/main.lua", "binary", "blanks", "future kind"));
    EXPECT_THAT(bundle->dependencies(), ElementsAre("shared"));
    EXPECT_TRUE(bundle->contains("binary"));
    EXPECT_FALSE(bundle->contains("missing"));

    auto script = bundle->loadTextAsset("scripts/main.lua");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->text(), "print('hello')");
    EXPECT_EQ(script->name(), "scripts/main.lua");
    EXPECT_EQ(bundle->loadTextAsset("scripts/main.lua"), script);
    EXPECT_THAT(bundle->loadTextAsset("binary")->bytes(), ElementsAre(0, 1, 0, 255));
    EXPECT_THAT(bundle->loadTextAsset("blanks")->bytes(), IsEmpty());
    // A name that isn't there gives null without an error, as the empty log below confirms.
    EXPECT_EQ(bundle->loadTextAsset("missing"), nullptr);
    EXPECT_THAT(errors(), IsEmpty());
    EXPECT_EQ(bundle->loadTextAsset("future kind"), nullptr);
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(AssetBundleTest, UnloadingAssetsAndBundles) {
    const std::string path = (folder / "sample.bundle").string();
    ASSERT_TRUE(sample().write(path));
    auto bundle = AssetBundle::loadFromFile(path);
    ASSERT_TRUE(bundle);
    auto first = bundle->loadTextAsset("binary");
    AssetBundle::unloadAsset(first);
    EXPECT_TRUE(first->destroyed());
    // The unloaded object is gone for good, so the bundle makes a new one for the same entry.
    auto again = bundle->loadTextAsset("binary");
    EXPECT_NE(again, first);
    EXPECT_TRUE(Object::exists(again));

    auto object = SceneObject::create();
    // unloadAsset() acts on assets alone; a scene object or a bundle handed to it is left as it
    // was.
    AssetBundle::unloadAsset(object);
    AssetBundle::unloadAsset(bundle);
    EXPECT_TRUE(Object::exists(object));
    EXPECT_TRUE(Object::exists(bundle));

    // With false the assets already loaded live on without their bundle; with true, as further
    // down, they are destroyed along with it.
    bundle->unload(false);
    EXPECT_TRUE(bundle->destroyed());
    EXPECT_TRUE(Object::exists(again));
    EXPECT_EQ(bundle->loadTextAsset("binary"), nullptr);

    auto other = AssetBundle::loadFromFile(path);
    auto kept = other->loadTextAsset("blanks");
    other->unload(true);
    EXPECT_TRUE(kept->destroyed());
}

TEST_F(AssetBundleTest, ImmediateDestructionSparesLoadedAssetsUnlessAllowed) {
    const std::string path = (folder / "sample.bundle").string();
    ASSERT_TRUE(sample().write(path));
    auto bundle = AssetBundle::loadFromFile(path);
    auto script = bundle->loadTextAsset("scripts/main.lua");
    ASSERT_TRUE(script);
    ASSERT_TRUE(script->isPersistent());
    // Both calls are refused with an error each, since the asset came from a bundle. Only the
    // explicit true below lets it be destroyed.
    destroyImmediate(script);
    destroy(script);
    EXPECT_TRUE(Object::exists(script));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_THAT(errors()[0], HasSubstr("scripts/main.lua"));
    destroyImmediate(script, true);
    EXPECT_FALSE(Object::exists(script));

    auto made = TextAsset::create("made here", {});
    EXPECT_FALSE(made->isPersistent());
    destroyImmediate(made);
    EXPECT_FALSE(Object::exists(made)) << "an asset made at run time may go at once";
}

TEST_F(AssetBundleTest, PackagePathsMapIntoTheUnpackedPackage) {
    // The "!" that separates the package from the path inside it becomes a "/". A path without one
    // comes back unchanged.
    EXPECT_EQ(AssetBundle::resolvePath("/data/app!assets/bundles/ui.bundle"), "/data/app/assets/bundles/ui.bundle");
    EXPECT_EQ(AssetBundle::resolvePath("/plain/file.bundle"), "/plain/file.bundle");
    fs::create_directories(folder / "assets" / "bundles");
    ASSERT_TRUE(sample().write((folder / "assets" / "bundles" / "ui.bundle").string()));
    // loadFromFile() applies the same mapping, so the file written under the folder is found
    // through its package path.
    EXPECT_TRUE(AssetBundle::loadFromFile(folder.string() + "!assets/bundles/ui.bundle"));
}

TEST_F(AssetBundleTest, WritingReplacesTheOldFileAndLeavesNoTemporaryBehind) {
    const std::string path = (folder / "sample.bundle").string();
    ASSERT_TRUE(sample().write(path));
    auto opened = AssetBundle::loadFromFile(path);
    AssetBundleWriter replacement;
    replacement.addText("new", "new text");
    ASSERT_TRUE(replacement.write(path));
    // One entry in the folder means that no temporary file was left beside the bundle.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    // The first bundle is still open, yet the path loads again, because the write put a new file
    // there and didn't change the open one.
    EXPECT_THAT(AssetBundle::loadFromFile(path)->assetNames(), ElementsAre("new"));
    // This asset is loaded for the first time after the replacement, so its bytes have to come
    // from the old file.
    EXPECT_EQ(opened->loadTextAsset("scripts/main.lua")->text(), "print('hello')") << "the open file is kept";
    EXPECT_FALSE(replacement.write((folder / "no such folder" / "x.bundle").string()));
}

TEST_F(AssetBundleTest, WriterRefusesBadNames) {
    AssetBundleWriter writer;
    EXPECT_TRUE(writer.addText("a", "1"));
    EXPECT_FALSE(writer.addText("a", "2"));
    EXPECT_FALSE(writer.addText("", "3"));
    // The limit itself is allowed: one letter more is refused, and exactly maxNameLength is taken.
    // With the repeated and the empty name that makes three errors.
    EXPECT_FALSE(writer.addText(std::string(AssetBundleFormat::maxNameLength + 1, 'n'), "4"));
    EXPECT_TRUE(writer.addText(std::string(AssetBundleFormat::maxNameLength, 'n'), "5"));
    EXPECT_EQ(errors().size(), 3u);
}

TEST_F(AssetBundleTest, MissingFilesAreRefused) {
    EXPECT_EQ(AssetBundle::loadFromFile((folder / "absent.bundle").string()), nullptr);
    // A folder can exist at the path and still not be a bundle, so it is refused like a missing
    // file.
    EXPECT_EQ(AssetBundle::loadFromFile(folder.string()), nullptr);
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(AssetBundleTest, EveryTruncationIsRefused) {
    AssetBundleWriter writer = sample();
    writer.addDependency("shared");
    const std::vector<uint8_t> whole = writer.bytes();
    // Starts with an empty file and ends one byte short of the whole, so a cut falls inside every
    // field in turn. The whole file loads at the end, which shows that the refusals come from the
    // cuts.
    for (size_t length = 0; length < whole.size(); ++length) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(AssetBundle::loadFromFile(store(cut)), nullptr) << "cut at " << length;
    }
    EXPECT_TRUE(AssetBundle::loadFromFile(store(whole)));
}

// Where the sample's fields lie: the header, then entries of 2 + name + 2 + 8 + 8 bytes.
constexpr size_t versionField = 4, countField = 8, tableSizeField = 12, metadataOffsetField = 16,
                 metadataSizeField = 24, firstEntry = 32, firstOffsetField = firstEntry + 2 + 16 + 2,
                 firstSizeField = firstOffsetField + 8, thirdName = firstEntry + 36 + 26 + 2;

// Writes the value lowest byte first, whatever the byte order of the machine: the 32-bit value 2
// becomes 2, 0, 0, 0. There is no range check, so at + sizeof(T) must not go past the end of the
// bytes.
template <class T>
void patch(std::vector<uint8_t>& bytes, size_t at, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST_F(AssetBundleTest, MalformedFilesAreRefusedWithAReason) {
    AssetBundleWriter writer = sample();
    writer.addDependency("shared");
    const std::vector<uint8_t> good = writer.bytes();
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    // An offset of 2^64 - 2 plus the 14 bytes of the first entry wraps round to 12, so a check on
    // the plain sum would accept it. With entries of 36 and 26 bytes after the 32-byte header, the
    // third name lies at 96, where "binary" replaces "blanks" at equal length. The last case steps
    // back over the 4 and 14 bytes of data to hit the final byte of the metadata.
    const std::vector<Case> cases = {
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, "magic"},
        {"newer version", [](auto& b) { patch<uint32_t>(b, versionField, 2); }, "version 2"},
        {"version 0", [](auto& b) { patch<uint32_t>(b, versionField, 0); }, "version 0"},
        {"too many entries", [](auto& b) { patch<uint32_t>(b, countField, 0xFFFFFFFF); }, "more entries"},
        {"one entry more", [](auto& b) { patch<uint32_t>(b, countField, 4); }, "cut off"},
        {"one entry fewer", [](auto& b) { patch<uint32_t>(b, countField, 2); }, "longer than its entries"},
        {"table past the end", [](auto& b) { patch<uint32_t>(b, tableSizeField, 0xFFFFFF00); }, "entry table"},
        {"data past the end", [](auto& b) { patch<uint64_t>(b, firstOffsetField, b.size() - 2); }, "outside"},
        {"data offset near 2^64", [](auto& b) { patch<uint64_t>(b, firstOffsetField, ~uint64_t{0} - 1); }, "outside"},
        {"size overflowing", [](auto& b) { patch<uint64_t>(b, firstSizeField, ~uint64_t{0}); }, "outside"},
        {"data inside the header", [](auto& b) { patch<uint64_t>(b, firstOffsetField, 0); }, "outside"},
        {"empty name", [](auto& b) { patch<uint16_t>(b, firstEntry, 0); }, "no name"},
        {"name past the table", [](auto& b) { patch<uint16_t>(b, firstEntry, 0xFFFF); }, "cut off"},
        {"duplicate names", [](auto& b) { std::memcpy(&b[thirdName], "binary", 6); }, "two entries"},
        {"metadata past the end", [](auto& b) { patch<uint64_t>(b, metadataSizeField, b.size()); }, "metadata"},
        {"metadata in the table", [](auto& b) { patch<uint64_t>(b, metadataOffsetField, 8); }, "metadata"},
        {"metadata not JSON", [](auto& b) { b[b.size() - 4 - 14 - 1] = '?'; }, "metadata"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one error, so those of the case before have to go first.
        Log::clearHistory();
        // Damage is done to a copy, so the cases don't add up.
        std::vector<uint8_t> damaged = good;
        c.damage(damaged);
        EXPECT_EQ(AssetBundle::loadFromFile(store(damaged)), nullptr);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_THAT(errors()[0], HasSubstr(c.reason));
    }
    // A refused load must not leave a half-made bundle or asset behind.
    EXPECT_EQ(Object::liveCount(), 0u);
}

}  // namespace
}  // namespace orn::engine::testing
