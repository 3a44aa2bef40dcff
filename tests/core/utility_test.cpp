/*
 * Exercises the general helpers: integer and float conversion to and from bytes, MD5 digests,
 * releasing script references, and the platform and application facts. Conversions are checked
 * against fixed byte sequences in both orders, so a writer and a reader that share the same
 * mistake cannot hide it from each other. The platform tests change process-wide settings, and
 * therefore save them first and put them back at the end.
 */
#include "core/utility.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/platform.h"
#include "core/platform_utility.h"
#include "engine/application.h"
#include "fakes.h"

namespace orn {
namespace {

using Bytes = std::vector<uint8_t>;

// Each width in both orders: getBytes gives the bytes, the matching reader gives the value back.
TEST(OrnUtilityTest, IntegersRoundTripInBothByteOrders) {
    struct Case {
        const char* name;
        // A true argument means most significant byte first, and false the reverse.
        Bytes (*write)(bool asc);
        // Results are widened to 64 bits with their sign, so one table serves all three widths.
        int64_t (*read)(const Bytes&, bool asc);
        int64_t value;
        Bytes bigEndian;
    };
    const Case cases[] = {
        {"int16",
         [](bool a) { return OrnUtility::getBytes(int16_t{0x0102}, a); },
         [](const Bytes& b, bool a) -> int64_t { return OrnUtility::getShort(b, a); },
         0x0102,
         {1, 2}},
        {"int16 negative",
         [](bool a) { return OrnUtility::getBytes(int16_t{-2}, a); },
         [](const Bytes& b, bool a) -> int64_t { return OrnUtility::getShort(b, a); },
         -2,
         {0xFF, 0xFE}},
        {"int32",
         [](bool a) { return OrnUtility::getBytes(int32_t{0x01020304}, a); },
         [](const Bytes& b, bool a) -> int64_t { return OrnUtility::getInt(b, a); },
         0x01020304,
         {1, 2, 3, 4}},
        {"int32 min",
         [](bool a) { return OrnUtility::getBytes(std::numeric_limits<int32_t>::min(), a); },
         [](const Bytes& b, bool a) -> int64_t { return OrnUtility::getInt(b, a); },
         std::numeric_limits<int32_t>::min(),
         {0x80, 0, 0, 0}},
        {"int64",
         [](bool a) { return OrnUtility::getBytes(int64_t{0x0102030405060708}, a); },
         [](const Bytes& b, bool a) -> int64_t { return OrnUtility::getLong(b, a); },
         0x0102030405060708,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"int64 negative",
         [](bool a) { return OrnUtility::getBytes(int64_t{-256}, a); },
         [](const Bytes& b, bool a) -> int64_t { return OrnUtility::getLong(b, a); },
         -256,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The little-endian form is the big-endian one reversed, for example {1, 2, 3, 4} becomes
        // {4, 3, 2, 1}.
        Bytes littleEndian(c.bigEndian.rbegin(), c.bigEndian.rend());
        EXPECT_EQ(c.write(true), c.bigEndian);
        EXPECT_EQ(c.write(false), littleEndian);
        EXPECT_EQ(c.read(c.bigEndian, true), c.value);
        EXPECT_EQ(c.read(littleEndian, false), c.value);
    }
}

TEST(OrnUtilityTest, ReadersUseOnlyTheLeadingBytesAndRefuseShortBuffers) {
    // Four bytes make the value 7, and the two that follow are ignored.
    EXPECT_EQ(OrnUtility::getInt(Bytes{0, 0, 0, 7, 0xAA, 0xBB}, true), 7);
    EXPECT_THROW(OrnUtility::getShort(Bytes{1}, true), std::out_of_range);
    EXPECT_THROW(OrnUtility::getInt(Bytes{1, 2, 3}, false), std::out_of_range);
    EXPECT_THROW(OrnUtility::getLong(Bytes{1, 2, 3, 4}, true), std::out_of_range);
    // Floats are stored in four bytes, so an empty buffer is refused like any other short one.
    EXPECT_THROW(OrnUtility::getFloat(Bytes{}, true), std::out_of_range);
}

TEST(OrnUtilityTest, FloatsTravelAsTwoDecimalFixedPoint) {
    // 1.239 times 100 is 123.9, which is cut to 123; rounding would give 124.
    EXPECT_EQ(OrnUtility::getBytes(1.239f, true), (Bytes{0, 0, 0, 123}));
    // -1.5 becomes -150, or 0xFFFFFF6A, written here with the lowest byte first.
    EXPECT_EQ(OrnUtility::getBytes(-1.5f, false), (Bytes{0x6A, 0xFF, 0xFF, 0xFF}));
    // Reading divides by 100, so 123 comes back as 1.23 and the third decimal of the original is
    // lost.
    EXPECT_FLOAT_EQ(OrnUtility::getFloat(Bytes{0, 0, 0, 123}, true), 1.23f);
    EXPECT_FLOAT_EQ(OrnUtility::getFloat(Bytes{123, 0, 0, 0}, false), 1.23f);
}

// Values whose scaled form has no int32 saturate instead of converting out of range.
TEST(OrnUtilityTest, FixedPointSaturatesOutsideTheIntRange) {
    // 3.0e7 times 100 is 3.0e9, above the int32 maximum of 2147483647.
    EXPECT_EQ(OrnUtility::toFixedPoint(3.0e7f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(OrnUtility::toFixedPoint(-3.0e7f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(OrnUtility::toFixedPoint(std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::max());
    // NaN lies on neither side of the range, so it has a result of its own, zero.
    EXPECT_EQ(OrnUtility::toFixedPoint(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(OrnUtilityTest, Md5OfTextAndOfAFile) {
    EXPECT_EQ(OrnUtility::MD5Encrypt(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(OrnUtility::MD5Encrypt("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");

    // The process id keeps test runs that happen at the same time from sharing one file.
    auto path = std::filesystem::temp_directory_path() / ("orn_md5_" + std::to_string(::getpid()));
    {
        // Larger than one read chunk, so the digest spans several updates.
        std::ofstream out(path, std::ios::binary);
        // Writes 300000 bytes. The stream closes with this block, so all of them are in the file
        // before it is hashed.
        for (int i = 0; i < 100000; ++i) out << "abc";
    }
    std::string content;
    for (int i = 0; i < 100000; ++i) content += "abc";
    EXPECT_EQ(OrnUtility::GetMD5HashFromFile(path.string()), OrnUtility::MD5Encrypt(content));
    std::filesystem::remove(path);
}

TEST(OrnUtilityTest, Md5OfAnUnreadableFileRaisesWithItsCause) {
    auto expectFailure = [](const std::string& file) {
        try {
            OrnUtility::GetMD5HashFromFile(file);
            ADD_FAILURE() << "no error for " << file;
        } catch (const std::runtime_error& e) {
            // A reverse search limited to position 0 is a prefix test: the message has to begin
            // with this text.
            EXPECT_EQ(std::string(e.what()).rfind("GetMD5HashFromFile() fail,error:", 0), 0u) << e.what();
            // The path must appear in the message, so that the caller can tell which file failed.
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos);
        }
    };
    expectFailure("/nonexistent/orn/file.bin");
    expectFailure(std::filesystem::temp_directory_path().string());  // a folder reads as an error
}

TEST(OrnUtilityTest, SafeClearReleasesAndNulls) {
    auto function = std::make_shared<test::FakeFunction>();
    auto table = std::make_shared<test::FakeTable>();
    // A second reference to each fake, so its state can still be read after the helper has nulled
    // the one it was given.
    FunctionPtr f = function;
    TablePtr t = table;
    OrnUtility::safeClear(f);
    OrnUtility::safeClear(t);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(t, nullptr);
    EXPECT_TRUE(function->cleared());
    EXPECT_FALSE(table->isValid());
    OrnUtility::safeClear(f);  // already null: nothing to do
}

TEST(OrnPlatformUtilityTest, PlatformNamesFollowTheTargetPlatform) {
    using Name = OrnPlatform::PlatformName;
    const auto saved = OrnPlatform::targetPlatform;
    // The last row casts a plain number to the enum, and a platform that gets none of the four
    // names above is reported as "editor".
    const std::pair<Name, const char*> cases[] = {
        {Name::Android, "android"},       {Name::Ios, "ios"}, {Name::Window, "win"}, {Name::Mac, "mac"},
        {static_cast<Name>(9), "editor"},
    };
    for (auto [platform, expected] : cases) {
        OrnPlatform::setTargetPlatform(platform);
        EXPECT_EQ(OrnPlatformUtility::getPlatformName(), expected);
    }
    // A failed EXPECT does not leave the test, so the saved platform is restored even when a name
    // is wrong.
    OrnPlatform::setTargetPlatform(saved);
}

TEST(OrnPlatformUtilityTest, FactsComeFromTheApplicationSettings) {
    // This is a reference to the live settings, so the assignments below take effect at once,
    // while the saved value is a separate copy.
    auto& settings = engine::Application::settings();
    const auto saved = settings;
    settings.version = "2.3.4";
    settings.identifier = "com.example.game";
    settings.companyName = "Maker";
    settings.productName = "Game";
    EXPECT_EQ(OrnPlatformUtility::getVersion(), "2.3.4");
    EXPECT_EQ(OrnPlatformUtility::getBundleIdentifier(), "com.example.game");
    EXPECT_EQ(OrnPlatformUtility::getCompanyName(), "Maker");
    EXPECT_EQ(OrnPlatformUtility::getProductName(), "Game");
    // The phone model is answered with the device's unique identifier, not with a model name.
    EXPECT_EQ(OrnPlatformUtility::getPhoneModel(), settings.deviceUniqueIdentifier);
    EXPECT_FALSE(OrnPlatformUtility::getPhoneModel().empty());
    // Installing hands the path to the application's URL opener, which is why the last opened URL
    // shows it.
    OrnPlatformUtility::installApp("/downloads/game.apk");
    EXPECT_EQ(engine::Application::lastOpenedURL(), "/downloads/game.apk");
    settings = saved;
}

}  // namespace
}  // namespace orn
