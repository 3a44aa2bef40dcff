#include "assets/gzip_archiver.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <typeinfo>

#include <archive.h>
#include <archive_entry.h>

#include "assets/archive_reader.h"
#include "assets/entry_name.h"
#include "assets/tar_entry.h"
#include "core/directory.h"
#include "core/log.h"

namespace orn {

using LogType = OrnLog::LogType;

namespace {

// The entry's own name was checked (relative, no ".."); the path handed to the writer is the
// target folder joined with it, absolute, so only the other two guards apply to it.
constexpr int kSecureFlags = ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT;

class DiskWriter {
public:
    DiskWriter() : mDisk(archive_write_disk_new()) {
        if (!mDisk) throw std::runtime_error("out of memory for an archive writer");
        archive_write_disk_set_options(mDisk, kSecureFlags);
    }
    ~DiskWriter() { archive_write_free(mDisk); }
    archive* handle() { return mDisk; }
    void check(int r, const std::string& what) {
        if (r < ARCHIVE_WARN) {
            const char* why = archive_error_string(mDisk);
            throw std::runtime_error(what + (why ? std::string(": ") + why : std::string()));
        }
    }

private:
    archive* mDisk;
};

}  // namespace

void extractTarGz(UnGzipInfo& info) {
    std::error_code ec;
    info.totalSize = static_cast<int64_t>(std::filesystem::file_size(info.inPath, ec));
    ArchiveReader reader(ArchiveReader::Format::TarGz, info.inPath);
    DiskWriter disk;
    const std::string root = info.outPath.ends_with('/') ? info.outPath : info.outPath + "/";
    info.state = UnGzipInfo::Extracting;
    while (archive_entry* entry = reader.next()) {
        if (info.cancel.load()) throw std::runtime_error("extraction cancelled");
        TarEntryAction action = tarEntryAction(entry);
        if (action.kind == TarEntryAction::Kind::Skip) continue;
        if (action.kind == TarEntryAction::Kind::Unsafe)
            throw std::runtime_error("unsafe entry name '" + action.name + "' refused");
        const std::string dest = root + action.name;
        if (!resolvesInside(root, dest))
            throw std::runtime_error("the entry '" + action.name + "' leads outside " + root);
        const bool file = action.kind == TarEntryAction::Kind::File;
        const std::string written = file ? partialNameFor(dest) : dest;
        archive_entry_set_pathname(entry, written.c_str());
        disk.check(archive_write_header(disk.handle(), entry), "cannot create " + written);
        if (file) {
            ArchiveReader::Block block;
            while (reader.readBlock(block)) {
                if (info.cancel.load()) {
                    archive_write_finish_entry(disk.handle());
                    std::filesystem::remove(written, ec);
                    throw std::runtime_error("extraction cancelled");
                }
                disk.check(
                    static_cast<int>(archive_write_data_block(disk.handle(), block.data, block.size, block.offset)),
                    "cannot write " + written);
                info.currentSize = reader.consumed();
            }
        }
        disk.check(archive_write_finish_entry(disk.handle()), "cannot finish " + written);
        if (file) {
            std::filesystem::rename(written, dest, ec);
            if (ec) throw std::runtime_error("cannot rename " + written + " to " + dest + ": " + ec.message());
        }
    }
    disk.check(archive_write_close(disk.handle()), "cannot close the extracted files");
    info.currentSize = reader.consumed();
}

OrnGzipArchiver::~OrnGzipArchiver() { stop(); }

void OrnGzipArchiver::UnGzipAsync(const std::string& inPath, const std::string& outPath) {
    if (inPath.empty() || outPath.empty()) {
        OrnLog::LogError("UnGzipAsync 解压失败", LogType::Other);
        return;
    }
    try {
        OrnDirectory::create(outPath, true);
        stop();  // two extractions never run at once
        auto info = std::make_shared<UnGzipInfo>();
        info->inPath = inPath;
        info->outPath = outPath;
        mInfo = info;
        mThread = std::thread([info] {
            try {
                extractTarGz(*info);
                info->state = UnGzipInfo::Finished;
            } catch (const std::exception& e) {
                info->failedException = e.what();
                info->state.store(UnGzipInfo::Failed, std::memory_order_release);
            }
        });
    } catch (const std::exception& e) {
        OrnLog::LogError(std::string("Exception:\n") + e.what() + "\n BaseException:\n" + e.what() + " \n GetType:\n" +
                             typeid(e).name() + " \nMessage:\n" + e.what() + "\n StackTrace:\n" +
                             "OrnGzipArchiver.UnGzipAsync",
                         LogType::Other);
        if (DelegatePtr fail = mFailCallback) fail->call();
    }
}

void OrnGzipArchiver::onUpdate(float dtTime, float unscaleDtTime) {
    OrnObject::onUpdate(dtTime, unscaleDtTime);
    std::shared_ptr<UnGzipInfo> info = mInfo;
    switch (info->state.load(std::memory_order_acquire)) {
        case UnGzipInfo::Extracting:
            if (mProgressCallback && info->totalSize.load() > 0)
                mProgressCallback->call({Value(static_cast<uint32_t>(info->currentSize.load())),
                                         Value(static_cast<uint32_t>(info->totalSize.load()))});
            break;
        case UnGzipInfo::Finished:
            if (mFinishCallback) {
                info->state = UnGzipInfo::Idle;
                mFinishCallback->call();
            }
            break;
        case UnGzipInfo::Failed: {
            OrnLog::LogError(info->failedException, LogType::Other);
            info->state = UnGzipInfo::Idle;
            info->failedException.clear();
            if (DelegatePtr fail = mFailCallback) fail->call();
            break;
        }
        default:
            break;
    }
}

void OrnGzipArchiver::onUnregister() {
    OrnObject::onUnregister();
    stop();
}

void OrnGzipArchiver::stop() {
    mInfo->cancel = true;
    if (mThread.joinable()) mThread.join();
}

}  // namespace orn
