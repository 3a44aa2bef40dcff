/*
 * Unpacks a .tar.gz on a worker thread and reports the outcome from onUpdate(). UnGzipAsync()
 * stops an earlier job, then starts a worker on a fresh UnGzipInfo, which is all that the worker
 * shares with the object. The worker puts progress, state and error text there; onUpdate() looks
 * at them once a frame, runs the callbacks and sets the state back to Idle.
 */
#include "assets/gzip_archiver.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include <archive.h>
#include <archive_entry.h>
#include <cxxabi.h>

#include "assets/archive_reader.h"
#include "assets/tar_entry.h"
#include "assets/unpack_tape.h"
#include "assets/unpack_target.h"
#include "core/directory.h"
#include "core/log.h"

namespace orn {

using LogType = OrnLog::LogType;

namespace {

// The type's name as the source spells it.
std::string typeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates the name with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

}  // namespace

// Runs on the worker and reports each failure, a cancel included, by throwing. A throw before
// commit() leaves the files without their final names.
void extractTarGz(UnGzipInfo& info) {
    std::error_code ec;
    // On an error file_size() returns the largest uintmax_t, which becomes -1 here; onUpdate()
    // then reports no progress, as it needs a total above 0.
    info.totalSize = static_cast<int64_t>(std::filesystem::file_size(info.inPath, ec));
    ArchiveReader reader(ArchiveReader::Format::TarGz, info.inPath);
    UnpackTarget target(info.outPath, info.totalSize.load());
    info.state = UnGzipInfo::Extracting;
    while (archive_entry* entry = reader.next()) {
        if (info.cancel.load()) throw std::runtime_error("extraction cancelled");
        TarEntryAction action = tarEntryAction(entry);
        if (action.kind == TarEntryAction::Kind::Skip) continue;
        if (action.kind == TarEntryAction::Kind::Unsafe)
            throw std::runtime_error("unsafe entry name '" + action.name + "' refused");
        if (action.kind == TarEntryAction::Kind::Folder) {
            target.createFolder(action.name);
            continue;
        }
        // An entry without a declared size is opened with -1. The owner can read and write the
        // file whatever the archive says: mode 0444 becomes 0644.
        auto file = target.open(action.name, archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1,
                                static_cast<unsigned>(archive_entry_perm(entry)) | 0600u);
        ArchiveReader::Block block;
        while (reader.readBlock(block)) {
            // Checked for each block too, so that stop() need not wait for the rest of a large
            // entry.
            if (info.cancel.load()) throw std::runtime_error("extraction cancelled");
            file.writeAt(block.offset, block.data, block.size);
            info.currentSize = reader.consumed();
        }
        target.close(file);
    }
    // The files take their names only once the whole stream has passed its check.
    reader.finish();
    target.commit();
    info.currentSize = reader.consumed();
}

OrnGzipArchiver::~OrnGzipArchiver() { stop(); }

void OrnGzipArchiver::UnGzipAsync(const std::string& inPath, const std::string& outPath) {
    // An empty path is only logged: no callback runs, and an extraction under way goes on.
    if (inPath.empty() || outPath.empty()) {
        OrnLog::LogError("UnGzipAsync 解压失败", LogType::Other);
        return;
    }
    try {
        OrnDirectory::create(outPath, true);
        stop();  // two extractions never run at once
        // Each job needs its own info: stop() has left the cancel flag of the old one set.
        // Replacing mInfo also means that onUpdate() no longer sees the cancelled job's failure.
        auto info = std::make_shared<UnGzipInfo>();
        info->inPath = inPath;
        info->outPath = outPath;
        mInfo = info;
        // The lambda holds its own reference, so the info outlives a change of mInfo.
        mThread = std::thread([info] {
            try {
                extractTarGz(*info);
                info->state = UnGzipInfo::Finished;
            } catch (const std::exception& e) {
                // The text is written before the release store, so onUpdate(), which loads the
                // state with acquire, sees it complete.
                info->failedException = e.what();
                info->state.store(UnGzipInfo::Failed, std::memory_order_release);
            }
        });
    } catch (const std::exception& e) {
        // Reached when the folder or the thread cannot be created; the fail callback then runs
        // inside this call. Errors of the worker itself arrive through onUpdate().
        OrnLog::LogError(std::string("Exception:\n") + e.what() + "\n BaseException:\n" + e.what() + " \n GetType:\n" +
                             typeName(typeid(e)) + " \nMessage:\n" + e.what() + "\n StackTrace:\n" +
                             "OrnGzipArchiver.UnGzipAsync",
                         LogType::Other);
        if (DelegatePtr fail = mFailCallback) fail->call();
    }
}

void OrnGzipArchiver::onUpdate(float dtTime, float unscaleDtTime) {
    OrnObject::onUpdate(dtTime, unscaleDtTime);
    // Keeps this job's info for the whole call, even if a callback starts another extraction and
    // replaces mInfo.
    std::shared_ptr<UnGzipInfo> info = mInfo;
    // Read once a frame, through the tape: a replay sees the job as the recording did. The
    // job's states are numbered as the view's.
    const auto view = unpack_tape::pass([&info] {
        using V = unpack_tape::View;
        return V{static_cast<V::State>(info->state.load(std::memory_order_acquire)),
                 static_cast<double>(info->currentSize.load()), static_cast<double>(info->totalSize.load())};
    });
    switch (view.state) {
        case unpack_tape::View::Running:
            if (mProgressCallback && view.total > 0)
                mProgressCallback->call(
                    {Value(static_cast<uint32_t>(view.done)), Value(static_cast<uint32_t>(view.total))});
            break;
        case unpack_tape::View::Finished:
            if (mFinishCallback) {
                // Reset before the callback, so that the end is reported once. With no callback
                // set the state stays Finished, and one attached later still runs.
                info->state = UnGzipInfo::Idle;
                mFinishCallback->call();
            }
            break;
        case unpack_tape::View::Failed: {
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
    // The worker looks at the flag only between entries and blocks. Set after the last block, it
    // no longer stops the job, and the join waits for the commit.
    mInfo->cancel = true;
    if (mThread.joinable()) mThread.join();
}

}  // namespace orn
