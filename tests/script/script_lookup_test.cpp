/*
 * Checks how a script name becomes bytes: which loose file, update file or package asset answers
 * it, and when nothing does. The fixture tests put files in the host's folders, boot it and read
 * through its script manager, which exists only after boot. Settings such as updateTest, useJit
 * and IsAllFileInOnePackage are statics that steer later lookups, so where a test sets one
 * matters. Opened packages are kept until clear(), which is why some tests write, read, rewrite
 * and clear in a fixed order. The last two tests need no host: they check how text is judged plain
 * or scrambled, and the byte rotation behind Encode and Decode.
 */
#include <gtest/gtest.h>

#include "host_fixture.h"
#include "script/script_file_coding.h"
#include "script/script_text_form.h"

namespace orn::test {
namespace {

namespace fs = std::filesystem;

// Every file the loader returns comes back descrambled: the test compares plain text.
std::string text(const std::optional<std::vector<uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

// Where a script path lives in the packages.
struct PackageCase {
    const char* path;
    const char* package;
    // Without the ".bytes" that the tests append when they write the asset into a package.
    const char* asset;
};

class ScriptLookupTest : public HostFixture {
protected:
    fs::path packages() const { return dataDir / OrnScripts::ASSETS_DIRNAME; }
    // A host booted from a minimal Main.lua so the manager exists.
    void bootMinimal() {
        writeLoose("Main.lua", "booted = true");
        // ASSERT_TRUE needs a function returning void, and it leaves this helper only, not the
        // test that called it.
        ASSERT_TRUE(boot());
    }
    std::string read(const std::string& name) { return text(scripts()->readFile(name)); }
};

TEST_F(ScriptLookupTest, MainComesFromTheDefaultPackageWhenNoLooseFileExists) {
    // No loose Main.lua is written, so the boot itself has to find the script in the package.
    writePackage(packages() / "scripts.data", {{"scripts_Main.lua.bytes", "fromPackage = true"}});
    ASSERT_TRUE(boot());
    // Reading the global back shows that the packaged text was run, not merely found.
    EXPECT_EQ(run("return fromPackage"), (Values{Value(true)}));
    EXPECT_TRUE(log.contains("加载lua文件: Main.lua"));
}

TEST_F(ScriptLookupTest, PathWithoutEndingTriesLooseThenItsFolderPackage) {
    bootMinimal();
    // The name gets ".lua", its slashes become underscores and "scripts_" goes in front:
    // game/ui/login becomes scripts_game_ui_login.lua, plus ".bytes" inside the package.
    writePackage(packages() / "scripts_2.data", {{"scripts_game_ui_login.lua.bytes", "package copy"}});
    EXPECT_EQ(read("game/ui/login"), "package copy");
    // Written after the package has already answered once, so the loose file must be looked for
    // again on each read.
    writeLoose("game/ui/login.lua", "loose copy");
    EXPECT_EQ(read("game/ui/login"), "loose copy") << "a loose file beats the package";
    writeFile(dataDir / "update" / OrnScripts::SCRIPT_DIRNAME / "game/ui/login.lua", [] {
        // The text is put through the coder first because the loader decodes what it reads; 11 is
        // the length of "update copy" without the closing zero.
        auto b = OrnUtils::coderImpl({reinterpret_cast<const uint8_t*>("update copy"), 11}, true);
        return std::string(b.begin(), b.end());
    }());
    EXPECT_EQ(read("game/ui/login"), "loose copy") << "the update folder counts only with updateTest";
    // With the flag set the update folder beats the loose file too; the read now spells out ".lua"
    // and must reach the same script.
    OrnScripts::updateTest = true;
    EXPECT_EQ(read("game/ui/login.lua"), "update copy");
}

TEST_F(ScriptLookupTest, FolderTableChoosesPackagesInOrder) {
    bootMinimal();
    // The leading folder picks the package and deeper folders stay in the asset name, as with
    // game/ui/bag/slot.lua. The closer folders must win over plain game/, or their scripts would
    // land in scripts_7.data with game/main.lua. A path outside game/ falls back to scripts.data.
    const PackageCase cases[] = {
        {"game/message/chat.lua", "scripts_1.data", "scripts_game_message_chat.lua"},
        {"game/ui/bag/slot.lua", "scripts_2.data", "scripts_game_ui_bag_slot.lua"},
        {"game/data/items.lua", "scripts_3.data", "scripts_game_data_items.lua"},
        {"game/scene/town.lua", "scripts_4.data", "scripts_game_scene_town.lua"},
        {"game/battle/skill.lua", "scripts_5.data", "scripts_game_battle_skill.lua"},
        {"game/module/bag.lua", "scripts_6.data", "scripts_game_module_bag.lua"},
        {"game/main.lua", "scripts_7.data", "scripts_game_main.lua"},
        {"tools/debug.lua", "scripts.data", "scripts_tools_debug.lua"},
    };
    for (const auto& c : cases) {
        // True asks for the numbered packages with the whole path in the asset name; false, in the
        // next test, for one package per folder.
        auto where = OrnScripts::packageFor(c.path, true);
        EXPECT_EQ(where.package, c.package) << c.path;
        EXPECT_EQ(where.asset, c.asset) << c.path;
        // The content is the path itself, so a wrong hit shows which script was served. Each case
        // has a package of its own, so no write replaces another.
        writePackage(packages() / c.package, {{std::string(c.asset) + ".bytes", c.path}});
    }
    scripts()->clear();  // packages opened above must be read again
    for (const auto& c : cases) EXPECT_EQ(read(c.path), c.path);
}

TEST_F(ScriptLookupTest, OnePackagePerFolderScheme) {
    bootMinimal();
    // Here the folder names the package, in lower case with underscores, and the asset is the bare
    // file name: game/UI/login.lua is login.lua in scripts_game_ui.data. Without a folder it is
    // scripts.data; a slash in first place names no folder and stays in the asset name.
    const PackageCase cases[] = {
        {"game/UI/login.lua", "scripts_game_ui.data", "login.lua"},
        {"game/data/items.lua", "scripts_game_data.data", "items.lua"},
        {"Main.lua", "scripts.data", "Main.lua"},
        {"/rooted.lua", "scripts.data", "/rooted.lua"},
    };
    for (const auto& c : cases) {
        auto where = OrnScripts::packageFor(c.path, false);
        EXPECT_EQ(where.package, c.package) << c.path;
        EXPECT_EQ(where.asset, c.asset) << c.path;
    }
    // packageFor takes the scheme as an argument, but readFile follows this flag, so it must be
    // cleared before the read.
    OrnScripts::IsAllFileInOnePackage = false;
    writePackage(packages() / "scripts_game_ui.data", {{"login.lua.bytes", "per folder"}});
    EXPECT_EQ(read("game/UI/login"), "per folder");
}

TEST_F(ScriptLookupTest, JitEndingAppliesToLooseAndUpdateFiles) {
    bootMinimal();
    writeLoose("game/a.lua.out", "compiled");
    // With the flag off the lookup wants game/a.lua, which does not exist; with it on, the ending
    // becomes ".lua.out".
    EXPECT_EQ(read("game/a"), "<none>");
    OrnScripts::useJit = true;
    EXPECT_EQ(read("game/a"), "compiled");
}

TEST_F(ScriptLookupTest, MissingPackagesAreNotCachedAndClearReopensFromDisk) {
    bootMinimal();
    // This miss has to come first: the next read of the same name shows that it was not
    // remembered.
    EXPECT_EQ(read("game/ui/x"), "<none>") << "neither a persistent nor a streaming copy";
    writePackage(streamingDir / OrnScripts::ASSETS_DIRNAME / "scripts_2.data", {{"scripts_game_ui_x.lua.bytes", "v1"}});
    EXPECT_EQ(read("game/ui/x"), "v1") << "the failed search was not cached; streaming assets serve off Android";

    // Replaces the file on disk while the manager still holds the package it opened for v1.
    writePackage(streamingDir / OrnScripts::ASSETS_DIRNAME / "scripts_2.data", {{"scripts_game_ui_x.lua.bytes", "v2"}});
    EXPECT_EQ(read("game/ui/x"), "v1") << "an opened package stays open";
    scripts()->clear();
    EXPECT_EQ(read("game/ui/x"), "v2");
    // The package opens here but lacks the asset, which must give the same answer as a missing
    // package.
    EXPECT_EQ(read("game/ui/absent"), "<none>");
}

TEST_F(ScriptLookupTest, AndroidReadsPackagesFromInsideTheInstalledPackage) {
    writeLoose("Main.lua", "booted = true");
    ASSERT_TRUE(boot(OrnPlatform::PlatformName::Android));
    // Both packages hold the same asset with different text, so the answer tells which folder was
    // read.
    writePackage(streamingDir / OrnScripts::ASSETS_DIRNAME / "scripts_2.data",
                 {{"scripts_game_ui_x.lua.bytes", "streaming"}});
    writePackage(appDir / "assets" / OrnScripts::ASSETS_DIRNAME / "scripts_2.data",
                 {{"scripts_game_ui_x.lua.bytes", "apk"}});
    EXPECT_EQ(read("game/ui/x"), "apk") << "on Android the streaming folder is not searched";
    // How optional modules are probed (pcall(require, "lfs")): a script that is not there
    // is no error of the host.
    EXPECT_EQ(read("lfs"), "<none>");
    EXPECT_EQ(read("lib/absent/init"), "<none>");
    EXPECT_FALSE(log.contains("cannot open"));
}

TEST_F(ScriptLookupTest, MalformedPackageIsRefusedWithoutCrashing) {
    bootMinimal();
    writeFile(packages() / "scripts_2.data", "ORNB\x01\x00\x00\x00 truncated");
    // A damaged package must look to the caller just like an absent one.
    EXPECT_EQ(read("game/ui/x"), "<none>");
}

TEST_F(ScriptLookupTest, NamesThatLeaveTheScriptFoldersAreRefused) {
    bootMinimal();
    // Gives the climbing names a real file to aim at.
    writeFile(dataDir / "secret.lua", "not a script");
    writeLoose("game/ok..fine.lua", "dots inside a name are fine");
    // The names cover a climb at the start, a climb from inside a folder, a rooted path, a bare
    // ".." and a backslash.
    for (const char* name : {"../secret", "game/../../secret.lua", "/etc/passwd", "..", "a\\b"})
        EXPECT_EQ(read(name), "<none>") << name;
    EXPECT_TRUE(log.contains("leaves the script folders"));
    // Two dots are refused only as a whole path part, so a plain search for ".." in the name would
    // break this.
    EXPECT_EQ(read("game/ok..fine"), "dots inside a name are fine");
}

TEST(ScriptTextForm, TheTextDecidesPlainOrScrambled) {
    auto bytes = [](std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool plain;
        const char* note;  // part of the note; empty: none
    };
    // 0xe9 opens a three-byte sequence in UTF-8 but a space follows, so this text is not valid
    // UTF-8 and must still be judged plain. The GBK bytes below break the UTF-8 rules as well.
    const std::string latin1 = "-- caf\xe9 au lait\nx = 1\n";
    const std::string gbk = "name = \"\xc4\xe3\xba\xc3\"\n";
    const std::string utf8 = "title = \"勇者\" -- ü\n";
    // Compiling the text as it stands and decoded settles the ordinary cases without a note. When
    // both or neither compile, the verdict is a choice, and the note must say which way it went.
    const std::vector<Case> cases = {
        {"ASCII", bytes("x = 1\n"), true, ""},
        {"a Latin-1 byte in a comment", bytes(latin1), true, ""},
        {"a GBK literal", bytes(gbk), true, ""},
        {"UTF-8", bytes(utf8), true, ""},
        {"scrambled", *OrnUtils::Encode(bytes(latin1)), false, ""},
        {"scrambled UTF-8", *OrnUtils::Encode(bytes(utf8)), false, ""},
        {"empty: both compile", {}, true, "compiles both as it stands and decoded; taken as plain"},
        {"UTF-16",
         {0xff, 0xfe, 'x', 0, ' ', 0, '=', 0, ' ', 0, '1', 0},
         true,
         "not UTF-8 or Latin text: UTF-16 byte-order mark"},
        {"a plain syntax error", bytes("x = = 1\n"), true, "compiles neither as it stands nor decoded; taken as plain"},
        {"a scrambled syntax error", *OrnUtils::Encode(bytes("x = = 1\n")), false,
         "compiles neither as it stands nor decoded; taken as scrambled"},
    };
    for (const Case& c : cases) {
        ScriptTextForm form = judgeScriptText(c.bytes, "Main.lua");
        EXPECT_EQ(form.plain, c.plain) << c.name;
        if (*c.note)
            EXPECT_NE(form.note.find(c.note), std::string::npos) << c.name << ": " << form.note;
        else
            EXPECT_EQ(form.note, "") << c.name;
    }
}

TEST(ScriptFileCoding, RoundTripsEveryLengthWithOneRotationPerArray) {
    std::vector<uint8_t> data;
    // data grows by one byte at the end of each round, so round n tests an array of exactly n
    // bytes, beginning with the empty one.
    for (size_t n = 0; n <= 4096; ++n) {
        auto encoded = OrnUtils::Encode(data);
        ASSERT_TRUE(encoded);
        ASSERT_EQ(encoded->size(), n);
        ASSERT_EQ(OrnUtils::Decode(encoded), data) << "length " << n;
        // The rotation depends on the length alone. It must stay within 1 to 7, since turning a
        // byte by 0 or 8 bits would leave it unchanged.
        const int k = OrnUtils::rotationFor(n);
        ASSERT_GE(k, 1);
        ASSERT_LE(k, 7);
        // Each byte is rotated left by k, and the cast drops the bits pushed past the eighth. With
        // k = 3, byte 138 gives 80 from the left shift and 4 from the right shift, together 84.
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ((*encoded)[i], uint8_t(data[i] << k | data[i] >> (8 - k))) << "length " << n << " byte " << i;
        // 131 is odd, so 256 bytes in a row take every value once; the first ones are 7, 138 and
        // 13.
        data.push_back(uint8_t(n * 131 + 7));
    }
    // No array in gives no array out, unlike an empty array, which round-trips as an empty one at
    // length 0.
    EXPECT_FALSE(OrnUtils::Encode(std::nullopt));
    EXPECT_FALSE(OrnUtils::Decode(std::nullopt));
}

}  // namespace
}  // namespace orn::test
