#pragma once
// Unpacks a gzip-compressed tar archive into a folder on a thread of its own and reports
// progress, finish and failure on the main thread. Links and special files are skipped;
// names that are absolute, hold ".." or lead outside the folder end the extraction with an
// error. Files are written through an UnpackTarget (checked writes, a bound on the total)
// and take their names only after the gzip stream's CRC-32 and length were checked, so a
// damaged or cut archive leaves none of them; "finish" comes after the last one. Starting
// again, unregistering and destroying cancel a running extraction and wait for it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/delegate.h"
#include "core/object.h"

namespace orn {

// The record shared by the extraction thread (which writes it) and the main thread.
struct UnGzipInfo : HostObject {
    enum State : int16_t { Idle = 0, Extracting = 1, Finished = 2, Failed = 3 };

    std::string inPath;
    std::string outPath;
    std::atomic<int64_t> totalSize{0};
    std::atomic<int64_t> currentSize{0};
    std::atomic<int16_t> state{Idle};
    // Written before state turns Failed, read after it is seen.
    std::string failedException;
    std::atomic<bool> cancel{false};
};

class OrnGzipArchiver : public OrnObject {
public:
    OrnGzipArchiver() : mInfo(std::make_shared<UnGzipInfo>()) {}
    ~OrnGzipArchiver() override;

    void UnGzipAsync(const std::string& inPath, const std::string& outPath);

    void onUpdate(float dtTime, float unscaleDtTime) override;
    void onUnregister() override;

    DelegatePtr mProgressCallback, mFinishCallback, mFailCallback;
    std::shared_ptr<UnGzipInfo> mInfo;

private:
    void stop();

    std::thread mThread;
};

// The extraction itself, on the calling thread. Throws std::runtime_error.
void extractTarGz(UnGzipInfo& info);

}  // namespace orn
