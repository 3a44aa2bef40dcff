#pragma once
// Opens a zip archive (optionally with a password), lists the files below one folder of
// it, and copies them into a target folder on a worker-thread job, reporting progress,
// finish and failure on the main thread. Each file is written through an UnpackTarget
// (checked writes, a bound on the total); the files copied whole take their names when the
// copy ends, also when it fails or is cancelled, and "finish" comes only after that.
// Releasing the archive (unregistering, destroying) cancels a running copy and waits for it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/zip_entry_stream.h"
#include "assets/zip_listing.h"
#include "core/delegate.h"
#include "core/object.h"
#include "core/thread_data.h"

namespace orn {

class OrnZipArchiver : public OrnObject {
public:
    // The open archive: where it is and the password for its entries.
    struct ZipArchiveFile : HostObject {
        ZipArchiveFile(std::string p, std::string pw) : path(std::move(p)), password(std::move(pw)) {}
        std::string path;
        std::string password;
    };

    class OrnZipFile : public HostObject {
    public:
        OrnZipFile(std::shared_ptr<ZipArchiveFile> zip, ZipEntryInfo info)
            : zipFile(std::move(zip)),
              name(std::move(info.name)),
              size(info.size),
              offset(info.index),
              sizeDeclared(info.sized) {}
        // The file's decompressed content, read on demand from the archive by its entry index.
        std::unique_ptr<ZipEntryStream> openStream() const;
        // All of it at once (what scripts get).
        std::vector<uint8_t> getStream() const;

        std::shared_ptr<ZipArchiveFile> zipFile;
        std::string name;
        int64_t size;
        int64_t offset;
        bool sizeDeclared;
    };
    using ZipFilePtr = std::shared_ptr<OrnZipFile>;

    ~OrnZipArchiver() override;

    // Does nothing while an archive is open. Errors are logged; the table is then absent.
    void init(const std::string& fileName, const std::string& password, const std::string& matchDirectory);
    void release();
    ZipFilePtr findFile(const std::string& fileName) const;
    // Starts the copy of every listed file below `dir`; the job's process carries the progress.
    ThreadDataPtr asyncCopyTo(const std::string& dir);

    void onUpdate(float dtTime, float unscaleDtTime) override;
    void onUnregister() override;

    // The listed files in archive order (empty without a table).
    std::vector<ZipFilePtr> entries() const;
    bool hasEntries() const { return mEntryOrder.has_value(); }
    // The listed files by name (empty without a table).
    const std::unordered_map<std::string, ZipFilePtr>& table() const { return mZipEntrys; }
    // The copy job's error while it waits to be reported.
    std::optional<std::string> error() const;

    std::shared_ptr<ZipArchiveFile> mZipfile;
    int64_t totalFileSize = 0;
    DelegatePtr mProgressCallback, mFinishCallback, mFailCallback;
    ThreadDataPtr mTrdData;

private:
    // Shared with the copy job: the error it ended with, published before `failed`.
    struct CopyOutcome {
        std::mutex mutex;
        std::string error;
        std::atomic<bool> failed{false};
    };

    void stopCopy();

    std::optional<std::vector<ZipFilePtr>> mEntryOrder;
    std::unordered_map<std::string, ZipFilePtr> mZipEntrys;
    std::shared_ptr<CopyOutcome> mOutcome;
    ThreadDataPtr mCopyJob;
};

}  // namespace orn
