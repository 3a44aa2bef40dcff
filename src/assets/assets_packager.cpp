/*
 * Keeps a table of entry headers read from a package, serves decoded payloads from it and rewrites
 * it. initFile must come first: it opens the stream that getFile seeks in and fills the table that
 * look-ups use. Packages are linked through mNextFile, each with its own stream and offsets, so a
 * payload has to be read through the packager its header points to. upgrade copies the surviving
 * entries and the new ones into a temporary file, swaps it in and runs initFile again, because the
 * old offsets no longer hold.
 */
#include "assets/assets_packager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>

#include <fcntl.h>
#include <unistd.h>

#include "core/log.h"

namespace orn {

namespace {

void assetsError(const std::string& text) { OrnLog::LogError(text, OrnLog::LogType::Assets); }

// Flushes a written file to disk, so the rename that follows never exposes a part.
bool syncFile(const std::string& path) {
    // The writing stream must be closed by now, or its buffered bytes would miss the flush. A
    // read-only descriptor is enough for fsync.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

}  // namespace

bool OrnAssetsPackager::initFile(const std::string& fileName) {
    close();
    // Stays set through every failing return below, so upgrade cannot overwrite a package that was
    // not fully read.
    mOpenFailed = true;
    mPackageFilePath = fileName;
    mFileHeader = std::make_shared<OrnAssetsPackageFileHeader>();
    std::error_code error;
    if (!std::filesystem::exists(fileName, error)) {
        mOpenFailed = false;
        return true;
    }
    mFileStream = std::make_unique<std::ifstream>(fileName, std::ios::binary);
    if (!*mFileStream || !(mFileHeader = OrnAssetsPackageFileHeader::DeSerialize(*mFileStream))) {
        assetsError("文件错误: initFile_ " + fileName + " is not a package");
        mFileHeader = std::make_shared<OrnAssetsPackageFileHeader>();
        mFileStream.reset();
        return false;
    }
    if (readEntries()) {
        mOpenFailed = false;
        return true;
    }
    // Entries read before the damage are dropped too, so a partly read table is never served.
    mAssetsHeader.clear();
    return false;
}

bool OrnAssetsPackager::readEntries() {
    // Needs a packager already owned by a shared_ptr; the headers keep only a weak link to it.
    auto self = std::static_pointer_cast<OrnAssetsPackager>(shared_from_this());
    std::istream& in = *mFileStream;
    const auto here = static_cast<int64_t>(in.tellg());
    in.seekg(0, std::ios::end);
    const int64_t packageSize = in.tellg();
    // The records are parsed from large reads of the file, not one small read (and its
    // seeks) per field: a window of the file that a payload too large for it skips.
    std::vector<uint8_t> window;
    int64_t windowStart = 0;
    auto fill = [&](int64_t at, std::size_t length) {
        window.resize(static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(length), packageSize - at)));
        in.clear();
        in.seekg(at);
        in.read(reinterpret_cast<char*>(window.data()), static_cast<std::streamsize>(window.size()));
        window.resize(static_cast<std::size_t>(in.gcount()));
        windowStart = at;
        if (window.empty()) throw AssetsHeaderError("the package cannot be read at " + std::to_string(at));
    };
    try {
        for (int64_t at = here; at < packageSize;) {
            const int64_t windowEnd = windowStart + static_cast<int64_t>(window.size());
            // Also true on the first pass, when the window is empty. A payload reaching past the
            // window puts at beyond its end, and the part outside the window is never read.
            if (at < windowStart || at >= windowEnd) fill(at, windowSize);
            const auto inWindow = std::span<const uint8_t>(window).subspan(static_cast<std::size_t>(at - windowStart));
            std::size_t consumed = 0;
            AssetsFileHeaderPtr header;
            try {
                header = OrnAssetsFileHeader::DeSerialize(inWindow, &consumed);
            } catch (const AssetsHeaderError&) {
                // A record cut by the window's end is read again from a window twice as long.
                const bool cutByWindow = windowStart + static_cast<int64_t>(window.size()) < packageSize;
                // The error is final when the window already reaches the package's end or the
                // record had 16 MiB to fit in.
                if (!cutByWindow || inWindow.size() >= maxRecordWindow) throw;
                // A record starting 100 bytes before the window's end gets 1 MiB, then 2, 4, 8 and
                // at last 16 MiB. at has not moved, so the next pass parses the same record from
                // its start.
                fill(at, std::max(windowSize, 2 * inWindow.size()));
                continue;
            }
            if (!header) throw AssetsHeaderError("an entry does not start with the header signature");
            // consumed counts from at, so adding at gives the payload's position in the whole
            // file.
            header->offset = at + static_cast<int64_t>(consumed);
            header->size = header->offset;
            header->packager = self;
            // Compared without adding, so a size near the top of the range cannot wrap.
            if (header->fileSize < 0 || header->fileSize > packageSize - header->offset)
                throw AssetsHeaderError("the payload of '" + header->fileName + "' runs past the package");
            at = header->offset + header->fileSize;
            // A name given twice keeps its first entry, as upgrade writes each name once.
            mAssetsHeader.emplace(header->fileName, header);
        }
        return true;
    } catch (const AssetsHeaderError& e) {
        assetsError("文件错误: initFile_ " + mPackageFilePath + ": " + e.what());
        return false;
    }
}

// Recursion reaches the end of the chain before any table is searched: with B and then C combined
// behind A, C is asked first and A last.
AssetsFileHeaderPtr OrnAssetsPackager::findInChain(const std::string& fileName) {
    if (mNextFile)
        if (auto found = mNextFile->findInChain(fileName)) return found;
    auto found = mAssetsHeader.find(fileName);
    return found == mAssetsHeader.end() ? nullptr : found->second;
}

AssetsFileHeaderPtr OrnAssetsPackager::getFileHeader(const std::string& fileName) {
    if (auto found = findInChain(fileName)) return found;
    // Left out of the table and given no packager, so its getData goes to the loose file.
    auto loose = std::make_shared<OrnAssetsFileHeader>();
    loose->fileName = fileName;
    return loose;
}

std::optional<std::vector<uint8_t>> OrnAssetsPackager::getFile(const std::string& fileName) {
    return getFile(getFileHeader(fileName));
}

std::optional<std::vector<uint8_t>> OrnAssetsPackager::getFile(const AssetsFileHeaderPtr& header) {
    if (!header) return std::nullopt;
    // An entry found further down the chain has its offset in its own package's file.
    auto owner = header->packager.lock();
    return (owner ? *owner : *this).getFile(header->offset, header->fileSize);
}

std::optional<std::vector<uint8_t>> OrnAssetsPackager::getFile(int64_t offset, int64_t count) {
    if (!mFileStream) return std::nullopt;
    if (offset < 0 || count < 0 || count > OrnAssetsFileHeader::maxPayloadSize) {
        assetsError("文件错误: getFile_ offset " + std::to_string(offset) + " size " + std::to_string(count));
        return std::nullopt;
    }
    // A previous read that hit the end leaves flags that would block the seek.
    mFileStream->clear();
    mFileStream->seekg(offset);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(count));
    mFileStream->read(reinterpret_cast<char*>(bytes.data()), count);
    // Only bad() counts as failure; running into the end of the file just gives a shorter result,
    // which callers must compare with count.
    if (mFileStream->bad()) {
        assetsError("文件错误: getFile_" + std::string(std::strerror(errno)));
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(mFileStream->gcount()));
    return OrnAssetsFileHeader::decodeAssets(bytes);
}

bool OrnAssetsPackager::combine(const std::shared_ptr<OrnAssetsPackager>& other) {
    std::set<const OrnAssetsPackager*> chain;
    OrnAssetsPackager* last = this;
    for (OrnAssetsPackager* at = this; at; at = at->mNextFile.get()) {
        chain.insert(at);
        last = at;
    }
    // A packager met twice would make the chain a loop that look-ups never leave.
    for (const OrnAssetsPackager* at = other.get(); at; at = at->mNextFile.get())
        if (chain.contains(at)) {
            assetsError("combine: the packager is already in the chain");
            return false;
        }
    // A null other changes nothing here and still returns true, as last has no next package.
    last->mNextFile = other;
    return true;
}

void OrnAssetsPackager::close() {
    // The whole chain behind is closed but stays linked, which is why upgrade detaches mNextFile
    // before it reopens.
    if (mNextFile) mNextFile->close();
    // Entries point back at their packager; drop those links so nothing keeps it alive.
    for (auto& [name, header] : mAssetsHeader) header->packager.reset();
    mAssetsHeader.clear();
    mFileStream.reset();
    mPackageFilePath.clear();
    mFileHeader.reset();
}

std::vector<std::string> OrnAssetsPackager::entryNames() const {
    std::vector<std::string> names;
    for (const auto& [name, header] : mAssetsHeader) names.push_back(name);
    return names;
}

bool OrnAssetsPackager::upgrade(const std::optional<std::vector<std::string>>& dels,
                                const std::optional<std::vector<AssetsFileHeaderPtr>>& modified, int32_t& cur,
                                int32_t& total) {
    total = 1;
    cur = 0;
    // No list means no rewrite, whatever dels holds; an empty list rewrites the package with only
    // the deletions.
    if (!modified) {
        cur = 1;
        return true;
    }
    if (mPackageFilePath.empty() || !mFileHeader) {
        assetsError("upgrade: no package file; call initFile first");
        return false;
    }
    // Rewriting a package that could not be read would drop every entry it holds.
    if (mOpenFailed) {
        assetsError("upgrade " + mPackageFilePath + ": the package could not be read, so it is left as it is");
        return false;
    }
    std::set<std::string> excluded;
    if (dels) excluded.insert(dels->begin(), dels->end());
    for (const auto& header : *modified)
        if (header) excluded.insert(header->fileName);
    // Each table entry and each modified one counts a step, skipped or not, plus one for the flush
    // and one for the rename: 3 entries and 2 modified give 7.
    total = static_cast<int32_t>(mAssetsHeader.size() + modified->size() + 2);

    const std::string temporary = mPackageFilePath + ".temp";
    // Used for each failure up to the rename, so the temporary file is removed and the package
    // stays untouched.
    auto fail = [&](const std::string& why) {
        assetsError("upgrade " + mPackageFilePath + ": " + why);
        std::remove(temporary.c_str());
        return false;
    };
    try {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return fail("cannot create " + temporary);
        OrnAssetsPackageFileHeader::Serialize(out, *mFileHeader);
        // The header goes out only once its payload is known, with its real size.
        std::set<std::string> written;
        auto writeEntry = [&](const AssetsFileHeaderPtr& header) {
            if (!written.insert(header->fileName).second) return;  // the first of a name stays
            auto data = header->getData();
            if (!data) throw AssetsHeaderError("no payload for '" + header->fileName + "'");
            // A package entry read short (its file cut meanwhile) is not written as whole.
            if (!header->packager.expired() && static_cast<int64_t>(data->size()) != header->fileSize)
                throw AssetsHeaderError("the payload of '" + header->fileName + "' is cut short");
            // The real size goes into a copy, so the caller's header keeps its own fileSize.
            OrnAssetsFileHeader record = *header;
            record.fileSize = static_cast<int64_t>(data->size());
            OrnAssetsFileHeader::Serialize(out, record);
            // getData gave plain bytes, so they are scrambled once more for the file.
            OrnAssetsFileHeader::codeAssets(*data);
            out.write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
        };
        for (const auto& [name, header] : mAssetsHeader) {
            // getFileHeader searches the whole chain, so an entry overridden by a later package is
            // written in that newer form.
            if (!excluded.contains(name)) writeEntry(getFileHeader(name));
            ++cur;
        }
        for (const auto& header : *modified) {
            if (header) writeEntry(header);
            ++cur;
        }
        out.close();
        if (!out) return fail("cannot write " + temporary);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    if (!syncFile(temporary)) return fail("cannot flush " + temporary);
    ++cur;
    // rename replaces the package in one step: a crash leaves the old one or the new one.
    if (std::rename(temporary.c_str(), mPackageFilePath.c_str()) != 0)
        return fail("cannot replace the package: " + std::string(std::strerror(errno)));
    ++cur;
    // A copy, because initFile takes a reference and its close() empties mPackageFilePath.
    const std::string path = mPackageFilePath;
    auto next = mNextFile;
    // Detached so that close() does not shut the chained packages; they are linked again whether
    // or not the reopening worked.
    mNextFile = nullptr;
    // Headers handed out earlier from this table lose their packager in here; callers must look
    // entries up again.
    const bool reopened = initFile(path);
    mNextFile = next;
    return reopened;
}

bool OrnAssetsPackager::upgrade(const std::optional<std::vector<std::string>>& dels,
                                const std::optional<std::vector<std::shared_ptr<OrnAssetsPackager>>>& others,
                                int32_t& cur, int32_t& total) {
    if (!others) {
        total = cur = 1;
        return true;
    }
    std::vector<AssetsFileHeaderPtr> all;
    for (const auto& other : *others)
        if (other)
            for (const auto& [name, header] : other->mAssetsHeader) all.push_back(header);
    // When several packages hold one name, writeEntry keeps the first, so the order of others
    // decides.
    return upgrade(dels, all, cur, total);
}

}  // namespace orn
