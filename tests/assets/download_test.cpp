/*
 * Drives OrnDownload against HTTP servers on the local machine and checks the completion code, the
 * error text, the requests sent and the bytes left on disk. The worker runs beside the test, and
 * its results reach the delegates while the test calls OrnObject::sUpdate, so a test that expects
 * a report must keep driving frames. The delegates write into one shared Outcome, which fetch()
 * clears before a download and returns as a copy. UpdateFileServer plays the regular server with
 * switches for delays and cuts, while RawServer gives hand-made answers. The property behind most
 * checks is that a partial file is a prefix of the source.
 */
#include "assets/download.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include <httplib.h>

#include <gtest/gtest.h>

#include "../core/log_capture.h"
#include "app/update_file_server.h"
#include "core/object.h"
#include "core/utility.h"
#include "host_delegate.h"
#include "small_disk.h"
#include "temp_folder.h"

namespace orn {
namespace {

using namespace std::chrono_literals;
using test::readFile;
using test::writeFile;

// The Content-Range headers and the cut position in later tests are worked out from 5000, so a
// change here has to be carried over to them.
constexpr size_t kSize = 5000;

// What the delegates reported. The tests expect code 1 for success, -1 for a 404 answer and 0 for
// other failures; 99 is none of these, so a completion that never came cannot pass for a result.
struct Outcome {
    int completions = 0;
    int64_t code = 99;
    std::string text;
    int progressCalls = 0;
    int64_t lastTotal = 0, lastCurrent = 0;
};

// A server that misbehaves in ways the update file server does not: each route answers
// with the status, headers and body a test gives it.
class RawServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    // Binding happens on the calling thread, before the listener starts, so url() has a valid port
    // as soon as the constructor returns. The system picks a free port, which avoids clashes
    // between tests.
    explicit RawServer(std::map<std::string, Handler> routes) {
        for (auto& route : routes)
            mServer.Get(route.first, [handler = route.second](const httplib::Request& req, httplib::Response& res) {
                // httplib would cut the handler's body to the parsed ranges on its own. Clearing
                // them sends the answer exactly as the test wrote it; the Range header itself
                // stays, so handlers can still look for it.
                const_cast<httplib::Request&>(req).ranges.clear();
                handler(req, res);
            });
        mPort = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        // stop() is lost on a server that has not begun to listen yet, and the join would then hang.
        for (int i = 0; i < 5000 && !mServer.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    ~RawServer() {
        // Stopping makes listen_after_bind() return. The join has to follow, because destroying a
        // thread that is still joinable ends the process.
        mServer.stop();
        mThread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }

private:
    httplib::Server mServer;
    int mPort;
    std::thread mThread;
};

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrnObject::sClear();
        writeFile(folder.at("www/data.bin"), source);
        ASSERT_GT(server.start(), 0);
        // The object has to be registered before a test starts: frames are driven through the
        // static OrnObject::sUpdate, and sClear() ends the download through the same registration.
        ASSERT_TRUE(download->register_("download"));
        // Completion passes the code and then the text; progress passes the total and then the
        // current position.
        download->mComplateDelegate = test::hostDelegate([this](const Values& p) {
            ++outcome.completions;
            outcome.code = p.at(0).asInteger();
            outcome.text = p.at(1).asString();
        });
        download->mDownloadDelegate = test::hostDelegate([this](const Values& p) {
            ++outcome.progressCalls;
            outcome.lastTotal = p.at(0).asInteger();
            outcome.lastCurrent = p.at(1).asInteger();
        });
    }
    void TearDown() override { OrnObject::sClear(); }

    // Starts a download and drives frames until it reported (bounded), then a few more.
    Outcome fetch(const std::string& url, bool resume) {
        // The delegates write to the member, so it is cleared before the start; a count left from
        // an earlier download would end the loop below at once.
        outcome = {};
        EXPECT_TRUE(download->downloadFile(url, target, resume));
        // The bound turns a worker that never reports into a failed expectation instead of a
        // hanging test run.
        auto until = std::chrono::steady_clock::now() + 30s;
        while (outcome.completions == 0 && std::chrono::steady_clock::now() < until) {
            OrnObject::sUpdate(0.0f, 0.0f);
            std::this_thread::sleep_for(1ms);
        }
        // The extra frames give a wrongly repeated completion the chance to show up before the
        // count is checked.
        for (int i = 0; i < 3; ++i) OrnObject::sUpdate(0.0f, 0.0f);
        EXPECT_EQ(outcome.completions, 1) << "exactly one completion";
        return outcome;
    }
    size_t requestsSince(size_t before) const { return server.rangesSeen().size() - before; }

    // Declaration order matters: target and server are initialised from folder, so it has to come
    // first. Destruction runs backwards, so the fixture lets go of the download before the server
    // and the folder disappear.
    test::TempFolder folder;
    // Random content makes a body written at the wrong offset visible, which a repeating pattern
    // could hide.
    const std::string source = test::randomBytes(kSize);
    const std::string target = folder.at("save/deep/data.bin");
    app::UpdateFileServer server{folder.at("www")};
    std::shared_ptr<OrnDownload> download = std::make_shared<OrnDownload>();
    Outcome outcome;
};

TEST_F(DownloadTest, FreshAndResumedDownloadsEndWithTheWholeFile) {
    struct Case {
        const char* name;
        std::optional<size_t> partial;  // bytes already on disk
        bool resume;
        std::vector<std::string> ranges;  // the Range header of each request
    };
    // An empty string stands for a request without a Range header. A resume over an existing file
    // starts with such a request and asks for the rest in a second one: with 1000 of 5000 bytes on
    // disk that is "" and then "bytes=1000-". If the file is already complete, the first request
    // is enough.
    const Case cases[] = {
        {"fresh, no file", std::nullopt, false, {""}},
        {"resume asked, no file", std::nullopt, true, {""}},
        {"resume 1000 of 5000", 1000, true, {"", "bytes=1000-"}},
        {"resume a complete file", kSize, true, {""}},
        {"no resume over an old file", 3000, false, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(target);
        if (c.partial) writeFile(target, c.partial == kSize ? source : source.substr(0, *c.partial) + "");
        // This replaces the 3000 bytes written above by 9000, more than the source has. If the
        // download did not truncate the old file, 4000 stale bytes would remain behind the new
        // ones.
        if (c.name == std::string("no resume over an old file")) writeFile(target, std::string(9000, 'x'));
        // The server's list grows over the whole loop, so the check further down compares just the
        // entries added after this point.
        const size_t before = server.rangesSeen().size();
        Outcome o = fetch(server.url("data.bin"), c.resume);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.text, "下载成功!!");
        EXPECT_TRUE(readFile(target) == source) << "the file is the source, byte for byte";
        auto ranges = server.rangesSeen();
        EXPECT_EQ(std::vector<std::string>(ranges.begin() + static_cast<ptrdiff_t>(before), ranges.end()), c.ranges);
        // The position has to be the full size in the complete-file case too, where no body is
        // transferred.
        EXPECT_EQ(download->mCurrentFileStreamPosition, static_cast<int64_t>(kSize));
    }
}

TEST_F(DownloadTest, ProgressIsReportedWhileTheBodyArrivesAndStopsWithTheWorker) {
    // The server holds the rest of the body until the main thread has reported the first 1000
    // bytes, so a busy machine cannot make the download finish between two frames.
    auto seen = std::make_shared<std::atomic<int64_t>>(0);
    // Replaces the fixture's delegate to publish the reported position as well. The body provider
    // reads that value on a server thread, hence the atomic, and shared ownership keeps it alive
    // for both sides.
    download->mDownloadDelegate = test::hostDelegate([this, seen](const Values& p) {
        ++outcome.progressCalls;
        outcome.lastTotal = p.at(0).asInteger();
        outcome.lastCurrent = p.at(1).asInteger();
        *seen = outcome.lastCurrent;
    });
    const std::string body = source;
    RawServer raw({{"/slow", [body, seen](auto&, httplib::Response& res) {
                        res.set_content_provider(body.size(), "application/octet-stream",
                                                 [body, seen](size_t offset, size_t, httplib::DataSink& sink) {
                                                     // The first call, at offset 0, sends at once. The
                                                     // next one, at offset 1000, waits until the delegate
                                                     // has seen 1000 bytes. Ten thousand waits of 1 ms
                                                     // bound this, so a missing report fails the test
                                                     // instead of blocking it.
                                                     for (int waited = 0; offset > 0 && *seen < 1000 && waited < 10000;
                                                          ++waited)
                                                         std::this_thread::sleep_for(1ms);
                                                     // The body goes out in two pieces, 1000 bytes and
                                                     // then the remaining 4000.
                                                     size_t n = offset == 0 ? 1000 : body.size() - offset;
                                                     return sink.write(body.data() + offset, n);
                                                 });
                    }}});
    Outcome o = fetch(raw.url("/slow"), false);
    EXPECT_EQ(o.code, 1);
    EXPECT_GT(o.progressCalls, 0);
    EXPECT_EQ(o.lastTotal, static_cast<int64_t>(kSize));
    EXPECT_GE(o.lastCurrent, 1000);
    // fetch() returned a copy, so this count is frozen while the member behind the delegate could
    // still grow during the five frames that follow.
    int calls = o.progressCalls;
    for (int i = 0; i < 5; ++i) OrnObject::sUpdate(0.0f, 0.0f);
    EXPECT_EQ(outcome.progressCalls, calls) << "no progress after the worker ended";
}

TEST_F(DownloadTest, HttpErrorsAreClassifiedAndTheErrorIsResetForTheNextDownload) {
    RawServer raw({{"/fail", [](auto&, auto& res) { res.status = 500; }}});
    Outcome missing = fetch(server.url("nothing-here.bin"), false);
    EXPECT_EQ(missing.code, -1);
    EXPECT_NE(missing.text.find("404"), std::string::npos) << missing.text;
    // This failure has no HTTP status at all, so it has to be 0 and not -1.
    Outcome local = fetch("file://" + folder.at("www/data.bin"), false);
    EXPECT_EQ(local.code, 0);
    // The first letter is left out so that the match does not depend on its case.
    EXPECT_NE(local.text.find("rotocol"), std::string::npos) << "only HTTP is spoken: " << local.text;
    Outcome failed = fetch(raw.url("/fail"), false);
    EXPECT_EQ(failed.code, 0);
    EXPECT_NE(failed.text.find("500"), std::string::npos) << failed.text;
    // The error text is cleared once it has been reported, so it cannot colour the next result.
    EXPECT_TRUE(download->mErrorCode.empty());
    Outcome ok = fetch(server.url("data.bin"), false);
    EXPECT_EQ(ok.code, 1) << "a new download starts without the old error";
    // With the folder gone, the next download succeeds only if it creates the parents of the
    // target again.
    std::filesystem::remove_all(folder.at("save"));
    // A leftover text naming 404 is planted by hand; the download that follows must not be judged
    // by it.
    download->mErrorCode = "stale 404";
    EXPECT_EQ(fetch(server.url("data.bin"), false).code, 1) << "the error text is reset at the start";
}

TEST_F(DownloadTest, AWholeBodyAnsweringARangeRequestRestartsTheFile) {
    // The server now answers a range request with the whole body. Appending that to the 1000 bytes
    // on disk would give 6000 bytes with a repeated start, so the file has to begin again from
    // zero.
    server.ignoreRange = true;
    writeFile(target, source.substr(0, 1000));
    Outcome o = fetch(server.url("data.bin"), true);
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(readFile(target) == source) << "no splice of the partial file and the whole body";
}

TEST_F(DownloadTest, AnswersThatWouldSpliceBodiesAreRefused) {
    const std::string body = source;
    // The routes below give this normal answer to the request without a Range header, so the
    // download learns the length 5000 and goes on to resume. The odd answer comes in the second
    // request.
    auto whole = [body](const httplib::Request& req, httplib::Response& res) {
        res.set_content(body, "application/octet-stream");
    };
    RawServer raw({
        {"/wrong-start",
         [whole, body](const httplib::Request& req, httplib::Response& res) {
             if (!req.has_header("Range")) return whole(req, res);
             // Appending this body would put byte 0 at position 1000, so it has to be refused
             // before anything is written; the file stays at 1000 bytes.
             res.status = 206;  // from byte 0, whatever was asked
             res.set_header("Content-Range", "bytes 0-4999/5000");
             res.set_content(body, "application/octet-stream");
         }},
        {"/too-long",
         [whole, body](const httplib::Request& req, httplib::Response& res) {
             if (!req.has_header("Range")) return whole(req, res);
             res.status = 206;
             res.set_header("Content-Range", "bytes 1000-4999/5000");
             // The header declares bytes 1000 to 4999, which is 4000 bytes, but 4700 are sent. The
             // first 4000 are genuine and complete the file to 5000; the 700 extra ones must not
             // reach it.
             res.set_content(body.substr(1000) + std::string(700, 'J'), "application/octet-stream");
         }},
        {"/shrunk",
         [whole](const httplib::Request& req, httplib::Response& res) {
             if (!req.has_header("Range")) return whole(req, res);
             // The server now claims a total of 800 bytes, less than the 1000 on disk. The
             // download fails and leaves the partial file as it was.
             res.status = 416;
             res.set_header("Content-Range", "bytes */800");
         }},
        {"/grown-whole",
         [whole, body](const httplib::Request& req, httplib::Response& res) {
             if (!req.has_header("Range")) return whole(req, res);
             // A 200 answer restarts the file, but it carries 18 bytes more than the 5000 of the
             // first answer. What is kept ends at 5000.
             res.set_content(body + "more than declared", "application/octet-stream");  // 200, longer
         }},
    });
    struct Case {
        const char* path;
        const char* errorPart;
        size_t fileSize;  // what is on disk afterwards
    };
    const Case cases[] = {
        {"/wrong-start", "does not start at the resume point", 1000},
        {"/too-long", "more than the declared", kSize},
        {"/shrunk", "416", 1000},
        {"/grown-whole", "more than the declared", kSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Puts the same 1000 genuine bytes back, because some cases leave a longer file behind.
        writeFile(target, source.substr(0, 1000));
        Outcome o = fetch(raw.url(c.path), true);
        EXPECT_EQ(o.code, 0);
        EXPECT_NE(o.text.find(c.errorPart), std::string::npos) << o.text;
        const std::string onDisk = readFile(target);
        EXPECT_EQ(onDisk.size(), c.fileSize);
        // Compares as many source bytes as the file holds, so a shorter file passes as long as it
        // is a true prefix.
        EXPECT_TRUE(source.compare(0, onDisk.size(), onDisk) == 0) << "the file is a prefix of the source, no splice";
    }
}

TEST_F(DownloadTest, NoDeclaredLengthFetchesNothing) {
    RawServer raw({{"/chunked", [](auto&, httplib::Response& res) {
                        // A chunked answer carries no Content-Length, so there is no total to
                        // check the result against. The download reports failure, and "abc" must
                        // not turn up in the target.
                        res.set_chunked_content_provider("application/octet-stream",
                                                         [](size_t, httplib::DataSink& sink) {
                                                             sink.write("abc", 3);
                                                             sink.done();
                                                             return true;
                                                         });
                    }}});
    Outcome o = fetch(raw.url("/chunked"), false);
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.text, "文件校验失败! 重新下载!");
    EXPECT_EQ(o.progressCalls, 0);
    EXPECT_EQ(readFile(target), "");
}

TEST_F(DownloadTest, InterruptedDownloadsResumeToTheSameBytes) {
    const std::string big = test::randomBytes(300000, 11);
    writeFile(folder.at("www/big.bin"), big);
    // The fixed seed repeats the same cuts on each run. Twenty cuts of up to 20000 bytes could add
    // up to 400000, more than the 300000 of the file, so the expected 20 interruptions depend on
    // this seed and on the library's distribution.
    std::mt19937 gen(5);
    int interrupted = 0;
    std::filesystem::remove(target);
    for (int i = 0; i < 20; ++i) {
        server.cutAfterBytes = std::uniform_int_distribution<int64_t>(1, 20000)(gen);
        Outcome o = fetch(server.url("big.bin"), true);
        const std::string onDisk = readFile(target);
        // The partial file is checked after each attempt, since the next one builds on it and one
        // bad splice would spoil the rest.
        ASSERT_TRUE(big.compare(0, onDisk.size(), onDisk) == 0) << "attempt " << i << " left a splice";
        if (o.code == 1) break;
        EXPECT_EQ(o.code, 0);
        ++interrupted;
    }
    EXPECT_EQ(interrupted, 20) << "every attempt was cut";
    // A negative value turns the cutting off, so the last attempt can fetch whatever is still
    // missing.
    server.cutAfterBytes = -1;
    EXPECT_EQ(fetch(server.url("big.bin"), true).code, 1);
    EXPECT_EQ(OrnUtility::MD5Encrypt(readFile(target)), OrnUtility::MD5Encrypt(big));
}

TEST_F(DownloadTest, ClearStopsAStalledWorkerAndItReportsOnce) {
    // The answer is held back for 3 s. The 2.5 s limit below can therefore be met only if the
    // worker is interrupted rather than waited for.
    server.delayMs = 3000;
    ASSERT_TRUE(download->downloadFile(server.url("data.bin"), target, false));
    std::this_thread::sleep_for(50ms);
    auto start = std::chrono::steady_clock::now();
    // The second call starts nothing and returns false, but it does stop the running download,
    // whose single completion then arrives as cancelled in the frames below.
    EXPECT_FALSE(download->downloadFile(server.url("data.bin"), target, false)) << "one was under way";
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms) << "the worker stopped without waiting for the server";
    for (int i = 0; i < 3; ++i) OrnObject::sUpdate(0.0f, 0.0f);
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_NE(outcome.text.find("cancelled"), std::string::npos) << outcome.text;
}

TEST_F(DownloadTest, UnregisteringJoinsTheWorker) {
    server.delayMs = 3000;
    ASSERT_TRUE(download->downloadFile(server.url("data.bin"), target, false));
    std::this_thread::sleep_for(20ms);
    auto start = std::chrono::steady_clock::now();
    // Clearing the registry has to wait for the worker to end, or a thread could go on using an
    // object that its owner takes for finished. No frame is driven here, so the flag must already
    // be false on return.
    OrnObject::sClear();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
    EXPECT_FALSE(download->mIsDownloading);
}

// Only a 404 answer is -1: digits in another error's text are not a status.
TEST_F(DownloadTest, OnlyA404StatusIsClassifiedAsMissing) {
    // 5000 - 4040 = 960 bytes are sent, so the error text names 4040 missing bytes and contains
    // the digits 404. A search of the text for "404" would wrongly give -1.
    server.cutAfterBytes = static_cast<int64_t>(kSize) - 4040;  // "... with 4040 bytes remaining"
    Outcome cut = fetch(server.url("data.bin"), true);
    EXPECT_EQ(cut.code, 0) << cut.text;
    EXPECT_NE(cut.text.find("4040"), std::string::npos) << "the case is the one meant: " << cut.text;
    server.cutAfterBytes = -1;
    EXPECT_EQ(fetch(server.url("gone.bin"), false).code, -1);
}

// The time-out is the longest wait between two bytes: a slow trickle whose gaps stay below
// it is a download, a stall in the body ends it.
TEST_F(DownloadTest, TheTimeOutIsTheWaitBetweenBytes) {
    // The time-out is static and shared by the downloads of the whole process, so the old value is
    // put back at the end.
    const long saved = OrnDownload::sTimeoutMs;
    OrnDownload::sTimeoutMs = 2000;
    RawServer raw({{"/trickle",
                    [](auto&, httplib::Response& res) {
                        res.set_content_provider(3, "application/octet-stream",
                                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                                     // Three bytes with a 1.5 s pause before each take
                                                     // about 4.5 s. That is more than the 2 s time-out in
                                                     // total, but no single gap reaches it.
                                                     std::this_thread::sleep_for(1500ms);
                                                     // Pointer arithmetic on the literal: offset 1 points
                                                     // at "b", and one byte is sent per call.
                                                     return sink.write("abc" + offset, 1);
                                                 });
                    }},
                   {"/stall", [](auto&, httplib::Response& res) {
                        res.set_content_provider(2000, "application/octet-stream",
                                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                                     // The first 1000 bytes arrive at once and then 6 s
                                                     // of silence follow. An end between 2 s and 5 s can
                                                     // thus come only from the time-out, not from the
                                                     // server going on.
                                                     if (offset > 0) std::this_thread::sleep_for(6000ms);
                                                     return sink.write(std::string(1000, 's').data(), 1000);
                                                 });
                    }}});
    Outcome trickle = fetch(raw.url("/trickle"), false);
    EXPECT_EQ(trickle.code, 1) << trickle.text;
    EXPECT_EQ(readFile(target), "abc");
    const auto start = std::chrono::steady_clock::now();
    Outcome stall = fetch(raw.url("/stall"), false);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(stall.code, 0);
    EXPECT_NE(stall.text.find("time-out"), std::string::npos) << stall.text;
    EXPECT_GE(waited, 2000ms) << "not before the time-out";
    EXPECT_LT(waited, 5000ms) << "ended by the time-out, not by the server";
    OrnDownload::sTimeoutMs = saved;
}

// Addresses as scripts write them: a literal space, a redirect within the scheme.
TEST_F(DownloadTest, SpacesAndRedirectsReachTheFile) {
    writeFile(folder.at("www/with space.bin"), source);
    std::string spaced = server.url("data.bin");
    // The last occurrence is replaced, so the file name changes and not a folder that happens to
    // match; 8 is the length of "data.bin". The space is deliberately left unescaped.
    spaced.replace(spaced.rfind("data.bin"), 8, "with space.bin");
    EXPECT_EQ(fetch(spaced, false).code, 1);
    EXPECT_TRUE(readFile(target) == source);

    const std::string to = server.url("data.bin");
    // The target address belongs to the other server on its own port, so the redirect has to be
    // followed to a new connection.
    RawServer raw({{"/moved", [to](auto&, httplib::Response& res) { res.set_redirect(to); }},
                   {"/loop", [](auto&, httplib::Response& res) { res.set_redirect("/loop"); }}});
    // The previous fetch left identical content behind. Without the removal, the comparison below
    // would pass even if nothing had been fetched.
    std::filesystem::remove(target);
    Outcome moved = fetch(raw.url("/moved"), false);
    EXPECT_EQ(moved.code, 1) << moved.text;
    EXPECT_TRUE(readFile(target) == source);
    writeFile(target, source.substr(0, 1000));
    EXPECT_EQ(fetch(raw.url("/moved"), true).code, 1) << "the resume request follows it too";
    EXPECT_TRUE(readFile(target) == source);
    // This route redirects to itself, so the download has to give up after some number of hops
    // instead of following for ever.
    Outcome loop = fetch(raw.url("/loop"), false);
    EXPECT_EQ(loop.code, 0);
    EXPECT_NE(loop.text.find("edirect"), std::string::npos) << loop.text;
}

// A full disk (here a file-size limit) fails the download; the position is what reached
// the file, and the partial file stays for a resume.
TEST_F(DownloadTest, AWriteErrorFailsAndThePositionIsWhatTheFileHolds) {
    const std::string big = test::randomBytes(3 << 20, 13);
    writeFile(folder.at("www/big.bin"), big);
    {
        // The limit of 1 MiB lies below the 3 MiB of the file, so writing fails part of the way.
        // The block ends the limit before the resume, which needs to write the rest.
        test::FileSizeLimit limit(1 << 20);
        Outcome o = fetch(server.url("big.bin"), false);
        EXPECT_EQ(o.code, 0);
        EXPECT_NE(o.text.find("cannot write"), std::string::npos) << o.text;
    }
    // Bytes that were received but not written must not count. A position beyond the end of the
    // file would make a resume skip them and leave a gap.
    EXPECT_EQ(download->mCurrentFileStreamPosition, static_cast<int64_t>(std::filesystem::file_size(target)));
    EXPECT_TRUE(big.compare(0, readFile(target).size(), readFile(target)) == 0);
    EXPECT_EQ(fetch(server.url("big.bin"), true).code, 1);
    EXPECT_TRUE(readFile(target) == big);
}

TEST_F(DownloadTest, ACompleteFileIsLoggedAsDoneOnce) {
    test::LogCapture log;
    writeFile(target, source);
    EXPECT_EQ(fetch(server.url("data.bin"), true).code, 1);
    // The line ending in 1 belongs to a file found complete, the one ending in 2 to a body that
    // was read to its end.
    EXPECT_EQ(log.count("下载完成.........1"), 1u);
    EXPECT_EQ(log.count("下载完成.........2"), 0u) << "no body was read";
}

}  // namespace
}  // namespace orn
