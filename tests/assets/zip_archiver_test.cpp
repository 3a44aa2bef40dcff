/*
 * Runs the archiver against real zip files built by command-line tools and Python, then checks the
 * listing, the files on disk and the callbacks. A test opens an archive with init, starts a copy
 * with asyncCopyTo, and runs frames until the copy reports. The callbacks bump counters in the
 * fixture, and the frame loop watches those counters, so they must be zero before a copy is waited
 * for. Refused input is judged by the log text and by what is left in the target folders.
 */
#include "assets/zip_archiver.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "../core/log_capture.h"
#include "archive_tools.h"
#include "core/config.h"
#include "core/thread.h"
#include "host_delegate.h"
#include "temp_folder.h"

namespace orn {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::filesBelow;
using test::readFile;
using test::writeFile;

// Both n and values are captured by address, so they must outlive the delegate. When values is
// given, the first argument of a call is appended to it as a float; a call without arguments is
// only counted.
DelegatePtr counter(int& n, std::vector<float>* values = nullptr) {
    return test::hostDelegate([&n, values](const Values& p) {
        ++n;
        if (values && !p.empty()) values->push_back(static_cast<float>(p[0].asNumber()));
    });
}

// Builds a small source tree and packs it as plain.zip for each test. The registry is cleared on
// both sides because it is global and would carry archivers from one test to the next.
class ZipArchiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrnObject::sClear();
        // The three sizes add up to 1000 bytes, which the totals below rely on. Each file has its
        // own seed, so mixed-up contents would be noticed.
        writeFile(folder.at("src/res/a.txt"), test::randomBytes(100, 1));
        writeFile(folder.at("src/res/sub/b.txt"), test::randomBytes(300, 2));
        writeFile(folder.at("src/res/sub/c.txt"), test::randomBytes(600, 3));
        writeFile(folder.at("src/other/d.txt"), "other");
        // This folder's name starts with "res" too, so a listing of "res" that compared bare
        // prefixes would wrongly take in e.txt.
        writeFile(folder.at("src/resource/e.txt"), "resource");
        ASSERT_TRUE(test::shell(folder.at("src"), "zip -q -r ../plain.zip res other resource"));
        // The archiver goes into the registry because the frames here are run through
        // OrnObject::sUpdate.
        ASSERT_TRUE(zip->register_("zip"));
        zip->mProgressCallback = counter(progress, &progressValues);
        zip->mFinishCallback = counter(finished);
        zip->mFailCallback = counter(failed);
    }
    void TearDown() override { OrnObject::sClear(); }

    // Frames until finish or fail was reported (bounded), then a few more.
    void frameUntilReported() {
        // The time limit turns a copy that never reports into a failed expectation instead of a
        // hanging test.
        auto until = std::chrono::steady_clock::now() + 20s;
        // Either counter ends the wait, so a count left over from an earlier copy would end it
        // before the new one has done anything.
        while (finished + failed == 0 && std::chrono::steady_clock::now() < until) {
            OrnObject::sUpdate(0.0f, 0.0f);
            std::this_thread::sleep_for(1ms);
        }
        // The extra frames give a second, mistaken report time to arrive, so a count of 1
        // afterwards means exactly once.
        for (int i = 0; i < 3; ++i) OrnObject::sUpdate(0.0f, 0.0f);
    }

    // Declared first and so destroyed last: the folder outlives the fixture's hold on the archiver
    // that works in it.
    test::TempFolder folder;
    std::shared_ptr<OrnZipArchiver> zip = std::make_shared<OrnZipArchiver>();
    int progress = 0, finished = 0, failed = 0;
    std::vector<float> progressValues;
    test::LogCapture log;
};

TEST_F(ZipArchiverTest, ListsTheFilesBelowOneFolder) {
    zip->init(folder.at("plain.zip"), "", "res");
    ASSERT_TRUE(zip->hasEntries());
    std::vector<std::string> names;
    for (auto& f : zip->entries()) names.push_back(f->name);
    // Sorted because the order of entries in the archive is not part of what is checked.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "sub/b.txt", "sub/c.txt"})) << "not resource/, no folders";
    EXPECT_EQ(zip->totalFileSize, 1000);
    auto b = zip->findFile("sub/b.txt");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->size, 300);
    auto bytes = b->getStream();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), readFile(folder.at("src/res/sub/b.txt")));
    EXPECT_EQ(zip->findFile("d.txt"), nullptr);

    auto missing = std::make_shared<OrnZipArchiver>();
    missing->init(folder.at("no-such.zip"), "", "");
    EXPECT_EQ(missing->mZipfile, nullptr) << "an archive that could not be opened is not open";
    // The same object is used again: a failed init must not block a later one.
    missing->init(folder.at("plain.zip"), "", "res");
    EXPECT_TRUE(missing->hasEntries());

    // The archive is still open, so this call is ignored and the names from "res" stay listed.
    // Only after release() does init take a new archive.
    zip->init(folder.at("other.zip"), "", "other");
    EXPECT_NE(zip->findFile("a.txt"), nullptr) << "a second init changes nothing";
    zip->release();
    EXPECT_FALSE(zip->hasEntries());
    zip->init(folder.at("plain.zip"), "", "");
    // The first listing gave 1000. The whole archive adds 1000 for res, 5 for "other" and 8 for
    // "resource", so the total is 2013; release() does not set it back.
    EXPECT_EQ(zip->totalFileSize, 1000 + 1000 + 5 + 8) << "the total keeps growing across archives";
    EXPECT_NE(zip->findFile("res/a.txt"), nullptr) << "no folder: whole names";
}

TEST_F(ZipArchiverTest, CopiesEveryListedFileThenFinishesOnce) {
    // The folder is given with a trailing slash here and without one in the listing test; both
    // must give the same relative names.
    zip->init(folder.at("plain.zip"), "", "res/");
    auto job = zip->asyncCopyTo(folder.at("out"));
    ASSERT_NE(job, nullptr);
    frameUntilReported();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(job->process, 1.0f);
    EXPECT_EQ(filesBelow(folder.at("out")), (std::vector<std::string>{"a.txt", "sub/b.txt", "sub/c.txt"}))
        << "no temporary file is left";
    EXPECT_FALSE(test::stagingLeft(folder.at("out")));
    for (auto name : {"a.txt", "sub/b.txt", "sub/c.txt"})
        EXPECT_EQ(readFile(folder.at("out/") + name), readFile(folder.at("src/res/") + name)) << name;
    // The finished state comes through the finish callback, so 0 and 1 are not expected as
    // progress values. The loop also passes when no progress was reported.
    for (float p : progressValues) EXPECT_TRUE(p > 0.0f && p < 1.0f) << p;
}

TEST_F(ZipArchiverTest, AnEmptyListingFinishesAtOnce) {
    zip->init(folder.at("plain.zip"), "", "nothing");
    // hasEntries() tells that a listing was made, not that it holds files: no entry lies below
    // "nothing", yet it is true.
    ASSERT_TRUE(zip->hasEntries());
    zip->asyncCopyTo(folder.at("out"));
    frameUntilReported();
    EXPECT_EQ(finished, 1);
}

TEST_F(ZipArchiverTest, PasswordsOpenEncryptedEntries) {
    ASSERT_TRUE(test::shell(folder.at("src"), "zip -q -r -P s3cret ../locked.zip res"));
    zip->init(folder.at("locked.zip"), "s3cret", "res");
    zip->asyncCopyTo(folder.at("out"));
    frameUntilReported();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(readFile(folder.at("out/sub/c.txt")), readFile(folder.at("src/res/sub/c.txt")));

    auto wrong = std::make_shared<OrnZipArchiver>();
    ASSERT_TRUE(wrong->register_("wrong"));
    wrong->mFailCallback = counter(failed);
    // The first copy left this at 1, which would end the next wait at once.
    finished = 0;
    wrong->init(folder.at("locked.zip"), "guess", "res");
    wrong->asyncCopyTo(folder.at("wrong"));
    frameUntilReported();
    EXPECT_EQ(failed, 1);
    // filesBelow gives an empty list for a missing folder, so this passes whether or not the
    // target was created.
    for (auto& name : filesBelow(folder.at("wrong"))) ADD_FAILURE() << "written with a wrong password: " << name;
}

TEST_F(ZipArchiverTest, UnsafeAndCorruptArchivesAreRefusedAndNothingIsWrittenOutside) {
    // Each of the three archives pairs a harmless entry with one that points outside: up one
    // level, up through a subfolder, or by absolute path. The harmless file must not be written
    // either, since the whole archive is refused. corrupt.zip has only a local header signature
    // followed by zeros.
    ASSERT_TRUE(test::python(folder.path().string(), R"(
import zipfile
for name, entry in [("up.zip", "../escaped.txt"), ("deep.zip", "res/../../escaped.txt"), ("abs.zip", "/tmp/orn-abs-escaped.txt")]:
    with zipfile.ZipFile(name, "w") as z:
        z.writestr("res/fine.txt", "fine")
        z.writestr(entry, "escaped")
open("corrupt.zip", "wb").write(b"PK\x03\x04" + b"\x00" * 60)
)"));
    // The -y option stores the link itself; without it zip would pack the contents of the file it
    // points to.
    ASSERT_TRUE(
        test::shell(folder.at("src"), "ln -s /etc/passwd res/link && zip -q -y ../links.zip res/link res/a.txt"));
    for (auto name : {"up.zip", "deep.zip", "abs.zip", "corrupt.zip"}) {
        SCOPED_TRACE(name);
        failed = 0;
        log.reset();
        auto z = std::make_shared<OrnZipArchiver>();
        ASSERT_TRUE(z->register_(name));
        z->mFailCallback = counter(failed);
        z->init(folder.at(name), "", "");
        EXPECT_FALSE(z->hasEntries());
        EXPECT_TRUE(log.contains("OrnZipFile.init() error: ")) << "a clear error";
        z->asyncCopyTo(folder.at("out"));
        frameUntilReported();
        EXPECT_EQ(failed, 1) << "copying without a listing fails";
        // Takes this round's archiver out of the registry, so it gets no frames in the next round.
        z->unregister();
    }
    // Seen from out, both "../escaped.txt" and "res/../../escaped.txt" would land here, directly
    // in the test's folder.
    EXPECT_FALSE(fs::exists(folder.at("escaped.txt")));
    EXPECT_FALSE(fs::exists("/tmp/orn-abs-escaped.txt"));
    EXPECT_TRUE(filesBelow(folder.at("out")).empty());

    // The last round left failed at 1, which would cut the next wait short.
    failed = finished = 0;
    zip->init(folder.at("links.zip"), "", "res");
    zip->asyncCopyTo(folder.at("linked"));
    frameUntilReported();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(filesBelow(folder.at("linked")), (std::vector<std::string>{"a.txt"})) << "links are not copied";
}

TEST_F(ZipArchiverTest, ReleasingCancelsAndJoinsARunningCopy) {
    writeFile(folder.at("big/huge.bin"), test::randomBytes(16 << 20, 9));
    // Stored without compression (-0), so the copy has the full 16 MiB to read and write.
    ASSERT_TRUE(test::shell(folder.at("big"), "zip -q -0 ../big.zip huge.bin"));
    zip->init(folder.at("big.zip"), "", "");
    auto job = zip->asyncCopyTo(folder.at("out"));
    // Gives the worker a moment to start. How far it gets is left open, and the checks below hold
    // at any point of the copy.
    std::this_thread::sleep_for(5ms);
    zip->release();
    EXPECT_EQ(job->thread(), std::nullopt) << "the worker was joined";
    // Passes when the file is absent or has its full size; only a partial file under the final
    // name fails.
    EXPECT_FALSE(fs::exists(folder.at("out/huge.bin")) && readFile(folder.at("out/huge.bin")).size() != (16u << 20))
        << "never a truncated file under the final name";
    EXPECT_FALSE(test::stagingLeft(folder.at("out"))) << "the cancelled copy left no temporary file";
    for (int i = 0; i < 20; ++i) OrnObject::sUpdate(0.0f, 0.0f);
    EXPECT_EQ(finished + failed, 0) << "a released archiver reports nothing";
}

// Non-ASCII names in UTF-8, as Python, bsdtar and the zip tool write them, open whatever the
// process locale (the host sets none) and land under the same names.
TEST_F(ZipArchiverTest, Utf8NamesOpenAndCopyUnderTheirNames) {
    const std::string name = "资源/中文名字.txt";
    writeFile(folder.at("cn/") + name, "内容");
    ASSERT_TRUE(test::python(folder.path().string(), R"(
import zipfile
with zipfile.ZipFile("python.zip", "w") as z:
    z.writestr("资源/中文名字.txt", "内容")
)"));
    // The locale is set for the packing command alone, so the test process keeps its own.
    ASSERT_TRUE(test::shell(folder.at("cn"), "LC_ALL=C.UTF-8 bsdtar --format zip -cf ../bsdtar.zip 资源"));
    ASSERT_TRUE(test::shell(folder.at("cn"), "LC_ALL=C.UTF-8 zip -q -r ../infozip.zip 资源"));
    for (auto archive : {"python.zip", "bsdtar.zip", "infozip.zip"}) {
        SCOPED_TRACE(archive);
        finished = failed = 0;
        auto z = std::make_shared<OrnZipArchiver>();
        ASSERT_TRUE(z->register_(archive));
        z->mFinishCallback = counter(finished);
        z->mFailCallback = counter(failed);
        z->init(folder.at(archive), "", "资源");
        ASSERT_TRUE(z->hasEntries()) << (log.lines().empty() ? "" : log.lines().back().text);
        ASSERT_NE(z->findFile("中文名字.txt"), nullptr);
        // Each archive gets its own target, so a file copied from an earlier one cannot satisfy
        // the check.
        const std::string out = folder.at(std::string("out-") + archive);
        z->asyncCopyTo(out);
        frameUntilReported();
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(readFile(out + "/中文名字.txt"), "内容");
        z->unregister();
    }
}

// A link already in the target is not a way out: the entry is refused before any folder
// is made through it.
TEST_F(ZipArchiverTest, AnExistingLinkInTheTargetLeadsNowhere) {
    fs::create_directories(folder.at("outside"));
    fs::create_directories(folder.at("out"));
    // Entries such as res/a.txt and res/sub/b.txt would pass through this link into the outside
    // folder.
    fs::create_directory_symlink(folder.at("outside"), folder.at("out/res"));
    zip->init(folder.at("plain.zip"), "", "");
    zip->asyncCopyTo(folder.at("out"));
    frameUntilReported();
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.contains("leads outside"));
    EXPECT_TRUE(filesBelow(folder.at("outside")).empty());
    // Checked separately because filesBelow leaves out folders, so an empty sub would not show
    // there.
    EXPECT_FALSE(fs::exists(folder.at("outside/sub"))) << "no folder was made outside";
}

// An entry writes no more than it declared, and an archive no more than its bound.
TEST_F(ZipArchiverTest, EntriesAndArchivesWriteNoMoreThanTheirBounds) {
    // over.zip holds 100000 bytes but is patched to declare 1000 in both of its headers, so it
    // tests the bound of one entry. zeros.zip declares its 64 MiB honestly and packs very small,
    // so it tests the bound of the whole archive.
    ASSERT_TRUE(test::python(folder.path().string(), R"(
import struct, zipfile
with zipfile.ZipFile("over.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("big.txt", b"A" * 100000)
data = bytearray(open("over.zip", "rb").read())
struct.pack_into("<I", data, 22, 1000)  # the local header's size
struct.pack_into("<I", data, data.find(b"PK\x01\x02") + 24, 1000)  # the central directory's
open("over.zip", "wb").write(data)
with zipfile.ZipFile("zeros.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("a.txt", "a")
    z.writestr("zeros.bin", bytes(64 << 20))
)"));
    struct Case {
        const char* archive;
        const char* error;
    };
    for (Case c : {Case{"over.zip", "1000"}, Case{"zeros.zip", "would write more than"}}) {
        SCOPED_TRACE(c.archive);
        finished = failed = 0;
        log.reset();
        auto z = std::make_shared<OrnZipArchiver>();
        ASSERT_TRUE(z->register_(c.archive));
        z->mFinishCallback = counter(finished);
        z->mFailCallback = counter(failed);
        z->init(folder.at(c.archive), "", "");
        const std::string out = folder.at(std::string("out-") + c.archive);
        z->asyncCopyTo(out);
        frameUntilReported();
        EXPECT_EQ(failed, 1);
        EXPECT_TRUE(log.contains(c.error)) << (log.lines().empty() ? "" : log.lines().back().text);
        // The small a.txt in zeros.zip comes before the oversized entry and may already be
        // complete when the copy fails.
        for (auto& name : filesBelow(out))
            if (name != "a.txt") ADD_FAILURE() << "left behind: " << name;
        z->unregister();
    }
}

// Entry names that look like temporary names are ordinary files.
TEST_F(ZipArchiverTest, EntriesNamedLikeTemporaryFilesAreKept) {
    writeFile(folder.at("clash/x.orn-part"), "temporary-looking");
    writeFile(folder.at("clash/x"), "the file");
    ASSERT_TRUE(test::shell(folder.at("clash"), "zip -q ../clash.zip x.orn-part x"));
    zip->init(folder.at("clash.zip"), "", "");
    zip->asyncCopyTo(folder.at("out"));
    frameUntilReported();
    EXPECT_EQ(finished, 1);
    // Were x staged as x.orn-part in the target, it would collide with the real entry of that
    // name, and one of the two files would be lost or hold the wrong text.
    EXPECT_EQ(filesBelow(folder.at("out")), (std::vector<std::string>{"x", "x.orn-part"}));
    EXPECT_EQ(readFile(folder.at("out/x")), "the file");
}

}  // namespace
}  // namespace orn
