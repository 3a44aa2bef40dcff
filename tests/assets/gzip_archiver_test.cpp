/*
 * Unpacks real tar.gz archives with OrnGzipArchiver and checks the callbacks, the log and the
 * files left in the target. Archives come from the tar and bsdtar commands or from Python scripts,
 * which can build entries and damage those tools would not produce. Extraction runs on its own
 * thread and reports through delegates during OrnObject::sUpdate, so unpack() drives frames until
 * success or failure has arrived. The tests hold the archiver to an all-or-nothing rule: a failed
 * archive leaves no file of its own and no temporary one.
 */
#include "assets/gzip_archiver.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "../core/log_capture.h"
#include "archive_tools.h"
#include "assets/unpack_target.h"
#include "host_delegate.h"
#include "small_disk.h"
#include "temp_folder.h"

namespace orn {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::filesBelow;
using test::readFile;
using test::writeFile;

class GzipArchiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrnObject::sClear();
        writeFile(folder.at("tree/top.txt"), "top");
        writeFile(folder.at("tree/sub/deep/data.bin"), test::randomBytes(200000, 4));
        fs::create_directories(folder.at("tree/empty"));
        // The command runs inside the tree, so the entry names are relative to it and the archive
        // lies next to the tree rather than in it. The empty folder gets an entry of its own,
        // which is how it can be restored.
        ASSERT_TRUE(test::shell(folder.at("tree"), "tar -czf ../plain.tar.gz top.txt sub empty"));
        // Registration ties the archiver to the frames that unpack() drives; clearing the registry
        // in TearDown also ends an extraction still running.
        ASSERT_TRUE(gzip->register_("gzip"));
        gzip->mProgressCallback = test::hostDelegate([this](const Values& p) {
            ++progress;
            lastCurrent = p.at(0).asInteger();
            lastTotal = p.at(1).asInteger();
        });
        gzip->mFinishCallback = test::hostDelegate([this](const Values&) { ++finished; });
        gzip->mFailCallback = test::hostDelegate([this](const Values&) { ++failed; });
    }
    void TearDown() override { OrnObject::sClear(); }

    void unpack(const std::string& archive, const std::string& out) {
        // Just the two results are cleared, as the loop below waits for their sum to leave zero.
        // The progress count keeps growing over several calls.
        finished = failed = 0;
        gzip->UnGzipAsync(folder.at(archive), folder.at(out));
        auto until = std::chrono::steady_clock::now() + 20s;
        while (finished + failed == 0 && std::chrono::steady_clock::now() < until) {
            OrnObject::sUpdate(0.0f, 0.0f);
            std::this_thread::sleep_for(1ms);
        }
        // A few more frames would bring out a second report, which the tests rule out by expecting
        // a count of exactly 1.
        for (int i = 0; i < 3; ++i) OrnObject::sUpdate(0.0f, 0.0f);
    }

    test::TempFolder folder;
    std::shared_ptr<OrnGzipArchiver> gzip = std::make_shared<OrnGzipArchiver>();
    int progress = 0, finished = 0, failed = 0;
    int64_t lastCurrent = 0, lastTotal = 0;
    test::LogCapture log;
};

TEST_F(GzipArchiverTest, UnpacksATreeAndFinishesOnce) {
    unpack("plain.tar.gz", "out");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(readFile(folder.at("out/top.txt")), "top");
    EXPECT_TRUE(readFile(folder.at("out/sub/deep/data.bin")) == readFile(folder.at("tree/sub/deep/data.bin")));
    EXPECT_TRUE(fs::is_directory(folder.at("out/empty")));
    EXPECT_FALSE(test::stagingLeft(folder.at("out"))) << "no temporary file is left";
    EXPECT_EQ(gzip->mInfo->state, UnGzipInfo::Idle) << "reported";
    // The current size counts compressed bytes read from the archive, not bytes written, so at the
    // end it equals the size of the archive file.
    EXPECT_EQ(gzip->mInfo->currentSize, static_cast<int64_t>(fs::file_size(folder.at("plain.tar.gz"))));
    // A small archive may be finished between two frames without any progress report, so the total
    // is compared only if one came.
    if (progress > 0) {
        EXPECT_EQ(lastTotal, gzip->mInfo->totalSize);
    }
}

// bsdtar writes the folder itself as "./": it is skipped, not refused.
TEST_F(GzipArchiverTest, BsdtarArchivesOfAWholeFolderUnpackToo) {
    ASSERT_TRUE(test::shell(folder.at("tree"), "bsdtar -czf ../bsd.tar.gz ."));
    unpack("bsd.tar.gz", "out");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(readFile(folder.at("out/top.txt")), "top");
}

TEST_F(GzipArchiverTest, UnsafeEntriesFailAndNothingIsWrittenOutside) {
    ASSERT_TRUE(test::python(folder.path().string(), R"(
import io, tarfile
def make(name, entries):
    with tarfile.open(name, "w:gz") as t:
        for entry, kind, target in entries:
            info = tarfile.TarInfo(entry)
            if kind == "file":
                data = b"escaped"
                info.size = len(data)
                t.addfile(info, io.BytesIO(data))
            else:
                info.type = tarfile.SYMTYPE if kind == "symlink" else tarfile.LNKTYPE
                info.linkname = target
                t.addfile(info)
make("up.tar.gz", [("fine.txt", "file", ""), ("../escaped.txt", "file", "")])
make("abs.tar.gz", [("/tmp/orn-abs-escaped-tar.txt", "file", "")])
make("links.tar.gz", [("fine.txt", "file", ""), ("link", "symlink", "/tmp"), ("link/orn-via-link.txt", "file", ""),
                      ("hard", "hardlink", "/etc/passwd")])
open("corrupt.tar.gz", "wb").write(b"\x1f\x8b\x08\x00" + b"\xff" * 100)
)"));
    struct Case {
        const char* archive;
        bool fails;
    };
    // Names that climb out of the target or are absolute fail the archive, as does a damaged
    // stream. Links are merely skipped, so that archive finishes: "link" never becomes a link to
    // /tmp, and the entry below it cannot be led there.
    for (Case c : {Case{"up.tar.gz", true}, Case{"abs.tar.gz", true}, Case{"links.tar.gz", false},
                   Case{"corrupt.tar.gz", true}}) {
        SCOPED_TRACE(c.archive);
        unpack(c.archive, std::string("out-") + c.archive);
        EXPECT_EQ(failed, c.fails ? 1 : 0);
        EXPECT_EQ(finished, c.fails ? 0 : 1);
    }
    // The log is not cleared between the cases, so the message of the first archive can still be
    // found here.
    EXPECT_TRUE(log.contains("unsafe entry name '../escaped.txt'"));
    EXPECT_FALSE(fs::exists(folder.at("escaped.txt")));
    EXPECT_FALSE(fs::exists("/tmp/orn-abs-escaped-tar.txt"));
    EXPECT_FALSE(fs::exists("/tmp/orn-via-link.txt"));
    EXPECT_FALSE(fs::is_symlink(folder.at("out-links.tar.gz/link"))) << "links are skipped";
    EXPECT_FALSE(fs::exists(folder.at("out-links.tar.gz/hard")));
}

TEST_F(GzipArchiverTest, EmptyPathsAreRefusedWithoutACallback) {
    // Unlike the other failures, an empty path is answered by a log line alone. A caller that
    // waits for a callback would wait in vain.
    gzip->UnGzipAsync("", folder.at("out"));
    for (int i = 0; i < 3; ++i) OrnObject::sUpdate(0.0f, 0.0f);
    EXPECT_TRUE(log.contains("UnGzipAsync 解压失败"));
    EXPECT_EQ(finished + failed, 0);
}

TEST_F(GzipArchiverTest, AStartErrorIsLoggedWithItsTypeNameAndFailsAtOnce) {
    writeFile(folder.at("a-file"), "not a folder");
    // The parent of the target is a regular file, so creating the folder fails before any thread
    // is needed. The failure callback has therefore run when the call returns, without a frame
    // being driven.
    gzip->UnGzipAsync(folder.at("plain.tar.gz"), folder.at("a-file/out"));
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.contains("Exception:\n"));
    EXPECT_TRUE(log.contains("GetType:\nstd::filesystem::")) << "the type as the source names it";
}

TEST_F(GzipArchiverTest, UnregisteringCancelsAndJoinsTheExtraction) {
    // Random data hardly compresses, so 16 MiB give the extraction enough work to be likely still
    // under way after the 20 ms pause.
    writeFile(folder.at("big/huge.bin"), test::randomBytes(16 << 20, 8));
    ASSERT_TRUE(test::shell(folder.at("big"), "tar -czf ../big.tar.gz huge.bin"));
    gzip->UnGzipAsync(folder.at("big.tar.gz"), folder.at("out"));
    std::this_thread::sleep_for(20ms);
    // Kept aside so that the state can be read after the archiver has been unregistered.
    auto info = gzip->mInfo;
    gzip->unregister();
    EXPECT_NE(info->state, UnGzipInfo::Extracting) << "the thread ended before unregister returned";
    EXPECT_FALSE(test::stagingLeft(folder.at("out"))) << "the cancelled extraction left no temporary file";
    // Both outcomes of the race are accepted: the file is absent if the cancel came first, or has
    // its full 16 MiB if extraction was quicker. A shorter file under this name is the one thing
    // ruled out.
    EXPECT_FALSE(fs::exists(folder.at("out/huge.bin")) &&
                 fs::file_size(folder.at("out/huge.bin")) != static_cast<uintmax_t>(16 << 20))
        << "never a truncated file under the final name";
}

// A failed write, a damaged stream and a cut stream each fail the archive and leave no file
// of it behind: the files take their names only after the stream's own check passed.
// A gzip stream may hold several members, each with its own trailer; the tar runs across them.
TEST_F(GzipArchiverTest, AStreamOfSeveralMembersUnpacksWhole) {
    // The first cut, at byte 700, falls inside a 512-byte tar block, since 700 = 512 + 188. A
    // reader that stopped at the end of the first member, or started the tar afresh with the next,
    // would lose the rest.
    ASSERT_TRUE(test::python(folder.path().string(), R"(
import gzip
raw = gzip.decompress(open("plain.tar.gz", "rb").read())
cuts = [0, 700, len(raw) // 2, len(raw)]
open("members.tar.gz", "wb").write(b"".join(gzip.compress(raw[a:b]) for a, b in zip(cuts, cuts[1:])))
)"));
    unpack("members.tar.gz", "out");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(readFile(folder.at("out/sub/deep/data.bin")) == readFile(folder.at("tree/sub/deep/data.bin")));
}

TEST_F(GzipArchiverTest, BrokenWritesAndStreamsFailAndLeaveNothing) {
    writeFile(folder.at("big/first.txt"), "first");
    writeFile(folder.at("big/huge.bin"), test::randomBytes(3 << 20, 12));
    ASSERT_TRUE(test::shell(folder.at("big"), "tar -czf ../big.tar.gz first.txt huge.bin"));
    {
        // first.txt fits under the 1 MiB limit and the 3 MiB huge.bin does not. The small file was
        // thus extracted without trouble and still must not stay, because the archive as a whole
        // failed.
        test::FileSizeLimit limit(1 << 20);  // the write of huge.bin fails with EFBIG
        unpack("big.tar.gz", "limited");
    }
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(log.contains("cannot write")) << "the write error is named";
    EXPECT_EQ(filesBelow(folder.at("limited")), std::vector<std::string>{});

    // A gzip stream of stored blocks with 50 bytes zeroed inside: only the CRC-32 can tell.
    ASSERT_TRUE(test::python(folder.path().string(), R"(
import gzip
data = open("big.tar.gz", "rb").read()
raw = gzip.decompress(data)
stored = bytearray(gzip.compress(raw, compresslevel=0))
stored[len(stored) // 2 : len(stored) // 2 + 50] = bytes(50)
open("zeroed.tar.gz", "wb").write(stored)
open("cut.tar.gz", "wb").write(data[: len(data) - 20])
)"));
    // A cross-check of the test data: if tar accepted the damaged archive, the expectations below
    // would prove nothing. It unpacks into a folder of its own, away from the targets checked
    // later.
    ASSERT_FALSE(test::shell(folder.path().string(), "mkdir -p tarcheck && tar -xzf zeroed.tar.gz -C tarcheck"))
        << "tar itself refuses the damaged stream";
    for (auto archive : {"zeroed.tar.gz", "cut.tar.gz"}) {
        SCOPED_TRACE(archive);
        // Clears the messages of the previous archive, so the check after the loop sees those of
        // the cut stream.
        log.reset();
        const std::string out = std::string("out-") + archive;
        unpack(archive, out);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(filesBelow(folder.at(out)), std::vector<std::string>{}) << "no file, whole or partial, stays";
        EXPECT_FALSE(test::stagingLeft(folder.at(out)));
    }
    EXPECT_TRUE(log.contains("damaged") || log.contains("truncated"));
}

// An archive may write neither more than a bound for its size (by default a generous
// multiple) nor more than the target's file system has free; what it wrote is removed.
TEST_F(GzipArchiverTest, AnArchiveWritesNoMoreThanItsBoundAndTheFreeSpace) {
    ASSERT_TRUE(test::python(folder.path().string(), R"(
import io, os, tarfile
def make(name, size, data):
    with tarfile.open(name, "w:gz") as t:
        info = tarfile.TarInfo("first.txt")
        info.size = 5
        t.addfile(info, io.BytesIO(b"first"))
        info = tarfile.TarInfo("payload.bin")
        info.size = size
        t.addfile(info, io.BytesIO(data))
make("zeros.tar.gz", 64 << 20, bytes(64 << 20))
make("noise.tar.gz", 3 << 20, os.urandom(3 << 20))
)"));
    // Zeros shrink about a thousandfold, so a tiny archive claims 64 MiB. The small first.txt in
    // front of them has to vanish as well.
    unpack("zeros.tar.gz", "zeros");
    EXPECT_EQ(failed, 1) << "64 MiB from a 64 KiB archive is past the default bound";
    EXPECT_TRUE(log.contains("would write more than"));
    EXPECT_EQ(filesBelow(folder.at("zeros")), std::vector<std::string>{});

    log.reset();
    // Random data does not shrink, so the default multiple would let this archive through; the
    // configured 1 MiB is what stops its 3 MiB. The setting is static, and 0 brings the default
    // back before the next unpack.
    UnpackTarget::sMaxTotalBytes = 1 << 20;
    unpack("noise.tar.gz", "configured");
    UnpackTarget::sMaxTotalBytes = 0;
    EXPECT_EQ(failed, 1) << "a configured bound";
    EXPECT_TRUE(log.contains("would write more than 1048576 bytes"));
    EXPECT_EQ(filesBelow(folder.at("configured")), std::vector<std::string>{});

    fs::create_directories(folder.at("small"));
    // With the default bound in force again, the free space of the small file system is the limit
    // left to hit. Mounting needs rights that not every machine grants, hence the skip.
    test::SmallTmpfs disk(folder.at("small"), "1m");
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    log.reset();
    unpack("noise.tar.gz", "small/out");
    EXPECT_EQ(failed, 1) << "3 MiB into a 1 MiB file system";
    EXPECT_TRUE(log.contains("would write more than"))
        << "refused by the free space: " << (log.lines().empty() ? "" : log.lines().back().text);
    EXPECT_EQ(filesBelow(folder.at("small")), std::vector<std::string>{});
}

// Entry names that look like the archiver's own temporary names are ordinary files.
TEST_F(GzipArchiverTest, EntriesNamedLikeTemporaryFilesAreKept) {
    writeFile(folder.at("clash/x.orn-part"), "temporary-looking");
    writeFile(folder.at("clash/x"), "the file");
    // The order of the entries matters: x.orn-part is unpacked first, so a temporary file for x
    // created under that same name would overwrite it.
    ASSERT_TRUE(test::shell(folder.at("clash"), "tar -czf ../clash.tar.gz x.orn-part x"));
    unpack("clash.tar.gz", "out");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(filesBelow(folder.at("out")), (std::vector<std::string>{"x", "x.orn-part"}));
    EXPECT_EQ(readFile(folder.at("out/x")), "the file");
    EXPECT_EQ(readFile(folder.at("out/x.orn-part")), "temporary-looking");
}

// Unpacking over an installed tree merges into it: the archive's files replace theirs, files
// and folders it does not name stay, a link inside the target is followed, and of a name
// given twice the later entry wins.
TEST_F(GzipArchiverTest, UnpackingOverAnInstalledTreeMergesIntoIt) {
    writeFile(folder.at("out/top.txt"), "old top");
    writeFile(folder.at("out/keep.txt"), "kept");
    writeFile(folder.at("out/sub/other.txt"), "other");
    writeFile(folder.at("out/real/old.txt"), "old");
    // The link text is relative to the folder that holds the link, so it leads to out/real and
    // stays inside the target.
    fs::create_directory_symlink("real", folder.at("out/linked"));
    ASSERT_TRUE(test::python(folder.path().string(), R"(
import io, tarfile
def add(t, name, text):
    info = tarfile.TarInfo(name)
    info.size = len(text)
    t.addfile(info, io.BytesIO(text))
with tarfile.open("update.tar.gz", "w:gz") as t:
    add(t, "top.txt", b"new top")
    add(t, "sub/deep/data.bin", b"deep")
    add(t, "linked/new.txt", b"through the link")
    add(t, "twice.txt", b"first")
    add(t, "twice.txt", b"second")
)"));
    // The second round meets files that the first one installed, so replacing them has to work
    // again and give the same tree.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "over the installed tree" : "over itself");
        unpack("update.tar.gz", "out");
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(failed, 0);
        // The new file shows up under real/ and not under linked/, which means that it was written
        // through the link. The files the archive does not name are still listed.
        EXPECT_EQ(filesBelow(folder.at("out")),
                  (std::vector<std::string>{"keep.txt", "real/new.txt", "real/old.txt", "sub/deep/data.bin",
                                            "sub/other.txt", "top.txt", "twice.txt"}));
        EXPECT_EQ(readFile(folder.at("out/top.txt")), "new top");
        EXPECT_EQ(readFile(folder.at("out/keep.txt")), "kept");
        EXPECT_EQ(readFile(folder.at("out/real/new.txt")), "through the link");
        EXPECT_EQ(readFile(folder.at("out/twice.txt")), "second");
        EXPECT_TRUE(fs::is_symlink(folder.at("out/linked"))) << "the link is kept, not replaced";
        EXPECT_FALSE(test::stagingLeft(folder.at("out")));
    }
}

}  // namespace
}  // namespace orn
