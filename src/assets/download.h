#pragma once
// Downloads one file over HTTP into local storage on a low-priority worker thread, resuming
// a partial file with a Range request. Registered in the registry, it reports progress each
// frame and turns the worker's end into exactly one completion: (1, "下载成功!!"),
// (0, "文件校验失败! 重新下载!" or the error) or (-1, the error of a 404 answer).
//
// The worker shares only atomics with the main thread (the counters and flags; mErrorCode
// is written before mIsDownloadOK is set and read after it is seen). clear() stops it with
// a cancel flag that curl's callbacks check, then joins it.
//
// Answers that would splice two bodies into one file are refused or repaired: a 200 to a
// Range request restarts the file from byte 0; a Content-Range that does not start at the
// resume point, a body longer than the declared length and a 416 on a file of another
// length are errors.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/delegate.h"
#include "core/object.h"
#include "engine/io_wait.h"

namespace orn {

class OrnDownload : public OrnObject {
public:
    OrnDownload();
    ~OrnDownload() override;

    // False when a download was under way: it is torn down instead and reports its error.
    bool downloadFile(const std::string& url, const std::string& savePath, bool isNeedContinueLoad);
    // Stops the worker (cancel, join) and closes the file.
    void clear();

    void onUpdate(float dtTime, float unscaleDtTime) override;
    bool onRegister(const std::string& name) override;
    void onUnregister() override;

    std::string mSaveFilePath;
    std::string mDownLoadUrl;
    std::atomic<int64_t> mCurrentFileStreamPosition{0};
    std::atomic<int64_t> mTotalFileSize{0};
    DelegatePtr mDownloadDelegate;
    DelegatePtr mComplateDelegate;
    std::atomic<bool> mIsDownloading{false};
    std::atomic<bool> mIsDownloadOK{false};
    std::string mErrorCode;
    // The HTTP status that ended the download, 0 for other errors (published with mErrorCode).
    long mFailedStatus = 0;

    // The body block; curl's receive buffer (several blocks, written to the disk together);
    // redirects followed; the time-outs, in milliseconds, of the connection and of the
    // wait between two bytes.
    static constexpr size_t kBlockSize = 4096;
    static constexpr long kReceiveBuffer = 256 * 1024;
    static constexpr long kMaxRedirects = 5;
    static inline long sTimeoutMs = 11000;

private:
    class Transfer;
    void threadDownload();

    std::FILE* fs = nullptr;
    std::thread newThrd;
    std::vector<char> nbytes;
    std::atomic<bool> mCancel{false};
    // From the worker's start to its end.
    engine::IoWait mWait{engine::IoWaitKind::Download};
};

}  // namespace orn
