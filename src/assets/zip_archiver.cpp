/*
 * Lists a zip archive and copies the listed files out on a worker, one job at a time. init builds
 * the listing; asyncCopyTo stops any earlier job and hands the worker a snapshot of it. The worker
 * reports back through the job's process value and a shared CopyOutcome, which onUpdate reads once
 * a frame to call the script callbacks on its own thread. init must come before asyncCopyTo, and
 * release before another init.
 */
#include "assets/zip_archiver.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

#include <archive_entry.h>

#include "assets/unpack_tape.h"
#include "assets/unpack_target.h"
#include "core/log.h"
#include "core/thread.h"

namespace orn {

using LogType = OrnLog::LogType;

namespace {

// libarchive's zip reader costs a third more time with 10 KB reads than with 64 KB ones.
constexpr size_t kCopyBlock = 65536;

// Filled before the job starts, so the worker reads nothing from the archiver itself.
struct Copy {
    std::string archive, password, dir;
    std::vector<ZipEntryInfo> files;
    int64_t total;
};

// Writes the current entry into the target; false when cancelled.
bool copyEntry(ArchiveReader& reader, UnpackTarget& target, const ZipEntryInfo& info, OrnThreadData& job) {
    // A size of -1 turns off the check against the declared size; the target's bound on the total
    // still holds.
    auto file = target.open(info.name, info.sized ? info.size : -1, 0666);
    char block[kCopyBlock];
    while (size_t n = reader.read(block, sizeof block)) {
        // Returning before close lets the file's destructor remove the partial staged copy, so
        // commit cannot give it a name.
        if (job.isCancelled()) return false;
        file.write(block, n);
    }
    target.close(file);
    return true;
}

// The worker's body: every listed file, in archive order.
void runCopy(const Copy& c, OrnThreadData& job) {
    std::error_code ec;
    const auto archiveSize = static_cast<int64_t>(std::filesystem::file_size(c.archive, ec));
    ArchiveReader reader(ArchiveReader::Format::Zip, c.archive, c.password);
    UnpackTarget target(c.dir, archiveSize);
    std::unordered_map<int64_t, const ZipEntryInfo*> byIndex;
    for (const auto& f : c.files) byIndex[f.index] = &f;
    int64_t copied = 0;
    int64_t index = 0;
    size_t left = c.files.size();
    bool cancelled = false;
    try {
        // The index counts skipped entries too, as the listing's indexes do. With files 2 and 5
        // listed, entries 0, 1, 3 and 4 are passed over and the walk ends after 5, when left is 0.
        for (archive_entry* entry; left > 0 && (entry = reader.next()) != nullptr; ++index) {
            auto it = byIndex.find(index);
            if (it == byIndex.end()) continue;
            const ZipEntryInfo& file = *it->second;
            if (!copyEntry(reader, target, file, job)) {
                cancelled = true;
                break;
            }
            copied += file.size;
            --left;
            if (c.total > 0)
                job.process = static_cast<float>(static_cast<double>(copied) / static_cast<double>(c.total));
        }
    } catch (...) {
        // Each entry's own check has passed for the files already copied: they are kept.
        target.commit();
        // Goes on to the handler in asyncCopyTo, which records it as the job's failure.
        throw;
    }
    target.commit();
    // Tested before left: a cancelled copy has files left as well and would otherwise fail as a
    // changed archive.
    if (cancelled) return;
    if (left > 0) throw std::runtime_error("the archive changed: " + std::to_string(left) + " listed files are gone");
    job.process = 1.0f;
}

}  // namespace

// The file shares ownership of zipFile, so it can still open a stream after release() has dropped
// the archiver's own pointer.
std::unique_ptr<ZipEntryStream> OrnZipArchiver::OrnZipFile::openStream() const {
    if (!zipFile) throw std::runtime_error("the archive is closed");
    return std::make_unique<ZipEntryStream>(zipFile->path, zipFile->password, offset);
}

std::vector<uint8_t> OrnZipArchiver::OrnZipFile::getStream() const {
    auto stream = openStream();
    std::vector<uint8_t> bytes;
    uint8_t block[kCopyBlock];
    while (size_t n = stream->read(block, sizeof block)) bytes.insert(bytes.end(), block, block + n);
    return bytes;
}

std::optional<std::string> OrnZipArchiver::error() const {
    if (!mOutcome || !mOutcome->failed.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(mOutcome->mutex);
    return mOutcome->error;
}

OrnZipArchiver::~OrnZipArchiver() { stopCopy(); }

// If the reader cannot be built, mZipfile stays unset and init may be tried again; if the listing
// fails later, release() is needed first.
void OrnZipArchiver::init(const std::string& fileName, const std::string& password, const std::string& matchDirectory) {
    if (mZipfile) return;
    try {
        ArchiveReader reader(ArchiveReader::Format::Zip, fileName, password);
        // Open from here on, even when the listing fails: release() closes it.
        mZipfile = std::make_shared<ZipArchiveFile>(fileName, password);
        // Both containers are filled aside and moved in at the end, so an exception midway leaves
        // no partial listing.
        std::vector<ZipFilePtr> order;
        std::unordered_map<std::string, ZipFilePtr> table;
        int64_t added = 0;
        for (auto& info : listZipEntries(reader, matchDirectory)) {
            auto file = std::make_shared<OrnZipFile>(mZipfile, std::move(info));
            added += file->size;
            // Should a name come twice, emplace keeps the first file for findFile, while order
            // holds both.
            table.emplace(file->name, file);
            order.push_back(std::move(file));
        }
        totalFileSize += added;
        mZipEntrys = std::move(table);
        mEntryOrder = std::move(order);
    } catch (const std::exception& e) {
        OrnLog::LogError(
            "OrnZipFile.init() error: " + std::string(e.what()) + ", StackTrace: OrnZipArchiver.init(" + fileName + ")",
            LogType::Other);
    }
}

void OrnZipArchiver::release() {
    stopCopy();
    mZipEntrys.clear();
    mEntryOrder.reset();
    mZipfile.reset();
}

OrnZipArchiver::ZipFilePtr OrnZipArchiver::findFile(const std::string& fileName) const {
    auto it = mZipEntrys.find(fileName);
    return it == mZipEntrys.end() ? nullptr : it->second;
}

std::vector<OrnZipArchiver::ZipFilePtr> OrnZipArchiver::entries() const {
    return mEntryOrder.value_or(std::vector<ZipFilePtr>{});
}

ThreadDataPtr OrnZipArchiver::asyncCopyTo(const std::string& dir) {
    stopCopy();
    auto outcome = std::make_shared<CopyOutcome>();
    auto copy = std::make_shared<Copy>();
    copy->dir = dir;
    copy->total = totalFileSize;
    if (mZipfile) {
        copy->archive = mZipfile->path;
        copy->password = mZipfile->password;
    }
    for (const auto& f : entries()) copy->files.push_back({f->name, f->size, f->offset, f->sizeDeclared});
    // An empty file list alone would not tell the cases apart: an open archive without matches is
    // a copy of nothing, while no listing is an error.
    const bool listed = hasEntries();
    auto work = std::make_shared<OrnThreadFunction>([outcome, copy, listed](const Values& p) {
        auto& job = *p.at(0).objectAs<OrnThreadData>();
        try {
            if (!listed) throw std::runtime_error("no archive is open");
            runCopy(*copy, job);
        } catch (const std::exception& e) {
            std::lock_guard lock(outcome->mutex);
            outcome->error = e.what();
            outcome->failed.store(true, std::memory_order_release);
        }
    });
    // Each copy has its own outcome, so an error from an earlier job cannot be taken for this
    // one's.
    mOutcome = outcome;
    mCopyJob = OrnThread::sStartThread(work, nullptr, {Value(dir)});
    mTrdData = mCopyJob;
    return mCopyJob;
}

void OrnZipArchiver::onUpdate(float dtTime, float unscaleDtTime) {
    OrnObject::onUpdate(dtTime, unscaleDtTime);
    if (!mOutcome && !mTrdData) return;
    // Read once a frame, through the tape: a replay sees the job as the recording did.
    const auto view = unpack_tape::pass([this] {
        using V = unpack_tape::View;
        const float p = mTrdData ? mTrdData->process.load() : 0.0f;
        if (mOutcome && mOutcome->failed.load(std::memory_order_acquire)) {
            // Reported once the job reads as done, so a script that hears of the failure sees
            // the job ended; until then nothing is reported, not even progress.
            if (mTrdData && !mTrdData->isDone.load(std::memory_order_acquire)) return V{V::Running, 0, 1};
            return V{V::Failed, p, 1};
        }
        return V{mTrdData ? (p >= 1.0f ? V::Finished : V::Running) : V::None, p, 1};
    });
    // The exchange clears the flag as it reads it, so a failure is reported once although mOutcome
    // stays set.
    if (view.state == unpack_tape::View::Failed && mOutcome->failed.exchange(false, std::memory_order_acquire)) {
        std::string error;
        {
            std::lock_guard lock(mOutcome->mutex);
            error = std::move(mOutcome->error);
        }
        mTrdData.reset();
        OrnLog::LogError(error, LogType::Other);
        if (DelegatePtr fail = mFailCallback) fail->call();
    }
    if (!mTrdData) return;
    const auto p = static_cast<float>(view.done);
    // Only values strictly between 0 and 1 count as progress: 30 bytes of 120 give 0.25, while 1
    // is left to the finish callback.
    if (p > 0.0f && p < 1.0f && mProgressCallback) {
        mProgressCallback->call({Value(p)});
    } else if (p >= 1.0f && mFinishCallback) {
        // Dropped before the call, so the end is not reported again and a copy started inside the
        // callback keeps its new mTrdData.
        mTrdData.reset();
        mFinishCallback->call();
    }
}

void OrnZipArchiver::onUnregister() {
    OrnObject::onUnregister();
    release();
}

// Stops through mCopyJob because onUpdate drops mTrdData when it reports the end.
void OrnZipArchiver::stopCopy() {
    if (mCopyJob) mCopyJob->stop();
    mCopyJob.reset();
    mTrdData.reset();
}

}  // namespace orn
