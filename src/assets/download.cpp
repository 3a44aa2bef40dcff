#include "assets/download.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <curl/curl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "assets/download_tape.h"
#include "assets/file_size_signal.h"
#include "assets/http_range.h"
#include "core/config.h"
#include "core/directory.h"
#include "core/file.h"
#include "core/log.h"

namespace orn {

using LogType = OrnLog::LogType;

namespace {

void debugLog(const std::string& text) {
    if (OrnConfig::isDebug) OrnLog::Log(text, LogType::Download);
}

// A literal space is not allowed in a URL; an address written with one means %20.
std::string escapedUrl(const std::string& url) {
    std::string out;
    for (char c : url) out += c == ' ' ? std::string("%20") : std::string(1, c);
    return out;
}

// The worker never holds up the frames: as a batch thread it does not preempt them when data
// arrives, and at nice 5 it weighs a third of them. The kernel's lowest (nice 19) weighs 1/70
// of every other thread on the machine, and starved the download beside a busy frame loop
// or other programs.
void runInBackground() {
    sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

}  // namespace

// One GET on the worker: headers are judged once they are complete (whether and where to
// write the body), then the body goes to the file block by block.
class OrnDownload::Transfer {
public:
    enum class Kind { Whole, FromResumePoint };

    Transfer(OrnDownload& d, Kind kind) : mD(d), mKind(kind) {}

    // True when the transfer ended as intended (a body written, or headers that said there
    // is nothing to fetch); else `error` says why.
    bool run(CURL* curl, std::string& error) {
        curl_easy_reset(curl);
        const std::string url = escapedUrl(mD.mDownLoadUrl);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // Update addresses come from outside: no local files or other protocols behind them,
        // and a redirect keeps the scheme (never https to http).
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, url.starts_with("https:") ? "https" : "http");
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, sTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBuffer);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Transfer::onHeaderLine);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, mCurlError);
        std::string range;
        if (mKind == Kind::FromResumePoint) {
            range = std::to_string(mD.mCurrentFileStreamPosition.load()) + "-";
            curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
        }
        mCurl = curl;
        mLastByte = std::chrono::steady_clock::now();
        CURLcode code = curl_easy_perform(curl);
        if (mD.mCancel.load()) {
            error = "下载已取消 (download cancelled)";
            return false;
        }
        if (!mError.empty()) {
            error = mError;
            return false;
        }
        if (mStoppedAfterHeaders) return true;
        if (code != CURLE_OK) {
            error = mCurlError[0] ? mCurlError : curl_easy_strerror(code);
            return false;
        }
        return true;
    }

    // The headers said to read no body: nothing (more) to fetch, or the rest comes with a
    // Range request.
    bool stoppedAfterHeaders() const { return mStoppedAfterHeaders; }
    bool bodyRead() const { return mBodyRead; }

private:
    static size_t onHeaderLine(char* data, size_t size, size_t n, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        t.mLastByte = std::chrono::steady_clock::now();
        const std::string_view line(data, size * n);
        if (line == "\r\n" || line == "\n") {
            long status = 0;
            curl_easy_getinfo(t.mCurl, CURLINFO_RESPONSE_CODE, &status);
            if (status >= 100 && status < 200) return size * n;    // an interim answer; the real one follows
            if (status >= 300 && status < 400 && t.mRedirected) {  // curl follows it; judge the answer there
                t.mContentRange.clear();
                t.mRedirected = false;
                return size * n;
            }
            if (!t.judge()) return 0;
            return size * n;
        }
        if (auto value = headerValue(line, "content-range")) t.mContentRange = *value;
        if (headerValue(line, "location")) t.mRedirected = true;
        return size * n;
    }

    static size_t onBody(char* data, size_t size, size_t n, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        t.mLastByte = std::chrono::steady_clock::now();
        t.mBodyRead = true;
        return t.write(data, size * n) ? size * n : 0;
    }

    // Called at least once a second, also while nothing arrives: the time-out is the longest
    // wait between two bytes, not an average rate.
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto& t = *static_cast<Transfer*>(self);
        if (t.mD.mCancel.load()) return 1;
        const auto quiet = std::chrono::steady_clock::now() - t.mLastByte;
        if (quiet <= std::chrono::milliseconds(sTimeoutMs)) return 0;
        t.fail("no byte arrived for " + std::to_string(sTimeoutMs) + " ms (time-out)");
        return 1;
    }

    // Decides from the complete headers what to do with the body; false stops the transfer.
    bool judge() {
        long status = 0;
        curl_off_t length = -1;
        curl_easy_getinfo(mCurl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(mCurl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        const int64_t position = mD.mCurrentFileStreamPosition.load();
        if (mKind == Kind::Whole) {
            if (status < 200 || status >= 300) return failStatus(status, "");
            mD.mTotalFileSize = length;
            debugLog("下载文件的长度 -> " + std::to_string(length));
            if (position >= length) {
                // Nothing to fetch here, or the rest comes with a Range request.
                debugLog("下载完成.........1");
                mStoppedAfterHeaders = true;
                return false;
            }
            if (position > 0) {
                mStoppedAfterHeaders = true;
                return false;
            }
            return true;
        }
        debugLog("剩余下载长度 -> " + std::to_string(length));
        if (status == 206) {
            auto range = parseContentRange(mContentRange);
            if (!range || range->first != position)
                return fail("Content-Range '" + mContentRange + "' does not start at the resume point " +
                            std::to_string(position));
            return true;
        }
        if (status == 200) {
            // The whole body came back: start the file again rather than append it.
            OrnLog::LogWarning("服务器忽略了 Range, 从头下载 (the server ignored the Range request)",
                               LogType::Download);
            if (!restartFile()) return false;
            return true;
        }
        if (status == 416) {
            // Nothing past the resume point: complete if the server's length is ours; the
            // report then compares it with the declared total.
            auto range = parseContentRange(mContentRange);
            if (range && range->complete == position) {
                mStoppedAfterHeaders = true;
                return false;
            }
            return failStatus(
                status, " (Content-Range '" + mContentRange + "', file at " + std::to_string(position) + " bytes)");
        }
        return failStatus(status, "");
    }

    bool write(const char* data, size_t size) {
        if (mD.mCancel.load()) return false;
        const int64_t position = mD.mCurrentFileStreamPosition.load();
        const int64_t total = mD.mTotalFileSize.load();
        size_t keep = size;
        if (total >= 0 && position + static_cast<int64_t>(size) > total) keep = static_cast<size_t>(total - position);
        // The worker's own block: the body is copied through it in pieces of kBlockSize.
        for (size_t done = 0; done < keep;) {
            size_t piece = std::min(keep - done, mD.nbytes.size());
            std::memcpy(mD.nbytes.data(), data + done, piece);
            if (std::fwrite(mD.nbytes.data(), 1, piece, mD.fs) != piece) return failWrite();
            done += piece;
            mD.mCurrentFileStreamPosition += static_cast<int64_t>(piece);
        }
        // The blocks of one receive go to the disk together; a failure shows here.
        if (std::fflush(mD.fs) != 0) return failWrite();
        if (keep < size)
            return fail("the server sent more than the declared " + std::to_string(total) +
                        " bytes; the rest was cut off");
        return true;
    }

    bool restartFile() {
        if (std::fflush(mD.fs) != 0 || ftruncate(fileno(mD.fs), 0) != 0 || std::fseek(mD.fs, 0, SEEK_SET) != 0)
            return fail(std::string("cannot restart the file: ") + std::strerror(errno));
        mD.mCurrentFileStreamPosition = 0;
        return true;
    }

    bool fail(std::string message) {
        if (mError.empty()) mError = std::move(message);
        return false;
    }

    bool failStatus(long status, const std::string& detail) {
        if (mError.empty()) mD.mFailedStatus = status;
        return fail("HTTP error " + std::to_string(status) + detail);
    }

    // The position is what the file really holds: blocks still buffered when the disk
    // refused them never reached it.
    bool failWrite() {
        const int error = errno;
        struct stat st {};
        if (::fstat(fileno(mD.fs), &st) == 0) mD.mCurrentFileStreamPosition = static_cast<int64_t>(st.st_size);
        return fail(std::string("cannot write the file: ") + std::strerror(error));
    }

    OrnDownload& mD;
    Kind mKind;
    CURL* mCurl = nullptr;
    std::string mContentRange;
    std::string mError;
    bool mStoppedAfterHeaders = false;
    bool mBodyRead = false;
    bool mRedirected = false;  // the answer so far names another address
    std::chrono::steady_clock::time_point mLastByte;
    char mCurlError[CURL_ERROR_SIZE] = {};
};

OrnDownload::OrnDownload() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

OrnDownload::~OrnDownload() { clear(); }

bool OrnDownload::downloadFile(const std::string& url, const std::string& savePath, bool isNeedContinueLoad) {
    const bool busy = download_tape::busy(mIsDownloading.load());
    clear();
    if (busy) return false;
    mTotalFileSize = 0;
    mCurrentFileStreamPosition = 0;
    mSaveFilePath = savePath;
    mDownLoadUrl = url;
    mErrorCode.clear();
    mFailedStatus = 0;
    mIsDownloading = true;
    mIsDownloadOK = false;
    debugLog("开始下载~~ " + url + "  TO: " + savePath);
    try {
        OrnDirectory::create(savePath, false);
        if (isNeedContinueLoad && OrnFile::exists(savePath)) {
            fs = std::fopen(savePath.c_str(), "r+b");
            if (fs && std::fseek(fs, 0, SEEK_END) == 0) mCurrentFileStreamPosition = std::ftell(fs);
            debugLog("打开上次下载的文件 lStartPos  = " + std::to_string(mCurrentFileStreamPosition.load()));
        } else {
            OrnFile::delete_(savePath);
            fs = std::fopen(savePath.c_str(), "wb");
            debugLog(url + (isNeedContinueLoad ? "创建新文件" : "创建新文件, 不需要断点续传~~ ") + savePath);
        }
        if (!fs) throw std::runtime_error("cannot open " + savePath + ": " + std::strerror(errno));
        std::setvbuf(fs, nullptr, _IOFBF, kReceiveBuffer);
    } catch (const std::exception& e) {
        // Reported like any failed transfer, in the next frame.
        mErrorCode = e.what();
        OrnLog::LogError("下载过程中出现错误: " + mErrorCode, LogType::Download);
        mIsDownloading = false;
        mIsDownloadOK = true;
        return true;
    }
    if (download_tape::started(url, savePath, isNeedContinueLoad)) {  // replaying: the tape answers
        clear();
        return true;
    }
    if (nbytes.empty()) nbytes.resize(kBlockSize);
    mCancel = false;
    mWait.begin();
    newThrd = std::thread([this] { threadDownload(); });
    return true;
}

void OrnDownload::threadDownload() {
    ignoreFileSizeSignal();
    runInBackground();
    debugLog("开始下载线程~~ ");
    std::string error;
    CurlHandle curl(curl_easy_init());
    if (!curl) {
        error = "cannot start an HTTP transfer";
    } else {
        Transfer whole(*this, Transfer::Kind::Whole);
        bool ok = whole.run(curl.get(), error);
        bool bodyRead = whole.bodyRead();
        if (ok && whole.stoppedAfterHeaders() && mCurrentFileStreamPosition.load() < mTotalFileSize.load()) {
            Transfer rest(*this, Transfer::Kind::FromResumePoint);
            ok = rest.run(curl.get(), error);
            bodyRead = rest.bodyRead();
        }
        if (ok && bodyRead) debugLog("下载完成.........2");
    }
    if (std::fclose(fs) != 0 && error.empty()) error = std::string("cannot write the file: ") + std::strerror(errno);
    fs = nullptr;
    if (!error.empty()) {
        mErrorCode = error;
        OrnLog::LogError("下载过程中出现错误: " + error, LogType::Download);
    }
    mIsDownloading.store(false);
    mWait.end();
    mIsDownloadOK.store(true, std::memory_order_release);
}

void OrnDownload::clear() {
    mCancel = true;
    if (newThrd.joinable()) newThrd.join();
    if (fs) {  // opened for a download whose worker never started
        std::fclose(fs);
        fs = nullptr;
    }
}

void OrnDownload::onUpdate(float dtTime, float unscaleDtTime) {
    OrnObject::onUpdate(dtTime, unscaleDtTime);
    // What the worker published, read once: the frame's state, which a recorded run keeps.
    download_tape::State now;
    now.downloading = mIsDownloading.load();
    now.total = mTotalFileSize.load();
    now.position = mCurrentFileStreamPosition.load();
    if ((now.finished = mIsDownloadOK.exchange(false, std::memory_order_acquire))) {
        now.error = std::exchange(mErrorCode, std::string());
        now.failedStatus = mFailedStatus;
        now.total = mTotalFileSize.load();
        now.position = mCurrentFileStreamPosition.load();
    }
    now = download_tape::pass(std::move(now), mSaveFilePath);
    if (download_tape::replaying()) {  // no worker: the recorded state stands for what it published
        mIsDownloading = now.downloading;
        mTotalFileSize = now.total;
        mCurrentFileStreamPosition = now.position;
        if (now.finished && !now.error.empty()) OrnLog::LogError("下载过程中出现错误: " + now.error, LogType::Download);
    }
    if (now.downloading && now.total > 0 && mDownloadDelegate)
        mDownloadDelegate->call({Value(now.total), Value(now.position)});
    if (!now.finished) return;
    int32_t code;
    std::string text;
    if (now.error.empty()) {
        const bool complete = now.position == now.total;
        code = complete ? 1 : 0;
        text = complete ? "下载成功!!" : "文件校验失败! 重新下载!";
    } else {
        code = now.failedStatus == 404 ? -1 : 0;
        text = now.error;
    }
    if (DelegatePtr done = mComplateDelegate) done->call({Value(code), Value(text)});
}

bool OrnDownload::onRegister(const std::string& name) {
    clear();
    return OrnObject::onRegister(name);
}

void OrnDownload::onUnregister() {
    OrnObject::onUnregister();
    clear();
}

}  // namespace orn
