/*
 * Reads zip and tar.gz archives entry by entry through libarchive, from a file or from memory. Zip
 * input goes to libarchive directly, while gzip is unpacked by a separate input that feeds the tar
 * reader through a callback. A caller moves to an entry with next, then reads its data whole or in
 * blocks. Failures surface as std::runtime_error with libarchive's reason added when it has one.
 */
#include "assets/archive_reader.h"

#include <cerrno>
#include <clocale>
#include <stdexcept>

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include "assets/gzip_input.h"

namespace orn {

namespace {

constexpr size_t kGzipBlock = 65536;
// A seekable zip reads from each entry's header on: a small block reads little past it.
constexpr size_t kZipBlock = 10240;

// libarchive converts entry names to the charset of the calling thread's locale, which is
// plain ASCII in a host that never sets one: while it reads headers, the thread's character
// type is UTF-8.
class Utf8Names {
public:
    Utf8Names() {
        // Created once and kept for the life of the process. If the locale cannot be made, mOld is
        // null and the thread's locale is left alone at both ends.
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        mOld = utf8 ? uselocale(utf8) : static_cast<locale_t>(nullptr);
    }
    ~Utf8Names() {
        if (mOld) uselocale(mOld);
    }

private:
    locale_t mOld;
};

}  // namespace

ArchiveReader::ArchiveReader(Format format, const std::string& fileName, const std::string& password)
    : mArchive(archive_read_new()) {
    Utf8Names names;
    prepare(format, password);
    if (format == Format::TarGz) {
        try {
            mGzip = std::make_unique<GzipInput>(fileName);
        } catch (const std::runtime_error& e) {
            failToOpen(e.what());
        }
        openGzip();
    } else if (archive_read_open_filename(mArchive, fileName.c_str(), kZipBlock) != ARCHIVE_OK) {
        failToOpen("cannot open " + fileName);
    }
}

// libarchive reads from the caller's memory without copying it, so the bytes must outlive the
// reader.
ArchiveReader::ArchiveReader(Format format, std::span<const uint8_t> bytes, const std::string& password)
    : mArchive(archive_read_new()) {
    Utf8Names names;
    prepare(format, password);
    if (format == Format::TarGz) {
        try {
            mGzip = std::make_unique<GzipInput>(bytes);
        } catch (const std::runtime_error& e) {
            failToOpen(e.what());
        }
        openGzip();
    } else if (archive_read_open_memory(mArchive, bytes.data(), bytes.size()) != ARCHIVE_OK) {
        failToOpen("cannot open the archive");
    }
}

ArchiveReader::~ArchiveReader() { archive_read_free(mArchive); }

void ArchiveReader::prepare(Format format, const std::string& password) {
    if (!mArchive) throw std::runtime_error("out of memory for an archive reader");
    if (format == Format::Zip) {
        archive_read_support_format_zip(mArchive);
    } else {
        archive_read_support_format_tar(mArchive);
    }
    if (!password.empty()) archive_read_add_passphrase(mArchive, password.c_str());
}

void ArchiveReader::openGzip() {
    // Allocated before the open, because libarchive already calls readGzip while opening.
    mBlock = std::make_unique<char[]>(kGzipBlock);
    if (archive_read_open(mArchive, this, nullptr, &ArchiveReader::readGzip, nullptr) != ARCHIVE_OK)
        failToOpen("cannot open the archive");
}

ssize_t ArchiveReader::readGzip(archive* a, void* self, const void** block) {
    auto& reader = *static_cast<ArchiveReader*>(self);
    *block = reader.mBlock.get();
    // An exception must not travel through libarchive's C frames, so it is turned into an archive
    // error and -1. A return of 0 means the end of the data.
    try {
        return static_cast<ssize_t>(reader.mGzip->read(reader.mBlock.get(), kGzipBlock));
    } catch (const std::runtime_error& e) {
        archive_set_error(a, EILSEQ, "%s", e.what());
        return -1;
    }
}

archive_entry* ArchiveReader::next() {
    Utf8Names names;
    archive_entry* entry = nullptr;
    int r = archive_read_next_header(mArchive, &entry);
    if (r == ARCHIVE_EOF) return nullptr;
    // libarchive's codes fall as they get worse, so a warning still yields the entry and only
    // worse results throw.
    if (r < ARCHIVE_WARN) fail("cannot read the next entry");
    return entry;
}

size_t ArchiveReader::read(void* buffer, size_t size) {
    // Returns 0 at the end of the entry's data, which ends a caller's read loop.
    la_ssize_t n = archive_read_data(mArchive, buffer, size);
    if (n < 0) fail("cannot read entry data");
    return static_cast<size_t>(n);
}

bool ArchiveReader::readBlock(Block& block) {
    la_int64_t offset = 0;
    const int r = archive_read_data_block(mArchive, &block.data, &block.size, &offset);
    if (r == ARCHIVE_EOF) return false;
    // Stricter than next(): a warning here throws as well. The block points into libarchive's own
    // buffer, so its data is valid only until the next read.
    if (r != ARCHIVE_OK) fail("cannot read entry data");
    block.offset = offset;
    return true;
}

// With gzip input libarchive sees unpacked bytes only, so the compressed count comes from mGzip.
// Otherwise -1 selects the filter nearest the file.
int64_t ArchiveReader::consumed() { return mGzip ? mGzip->consumed() : archive_filter_bytes(mArchive, -1); }

void ArchiveReader::finish() {
    if (mGzip) mGzip->finish();
}

std::string ArchiveReader::nameOf(archive_entry* entry) {
    const char* name = archive_entry_pathname_utf8(entry);
    // The UTF-8 form is null when the name cannot be converted; the raw bytes are used then.
    if (!name) name = archive_entry_pathname(entry);
    return name ? name : "";
}

std::string ArchiveReader::explain(const std::string& what) {
    const char* why = archive_error_string(mArchive);
    return what + (why ? std::string(": ") + why : std::string());
}

void ArchiveReader::fail(const std::string& what) { throw std::runtime_error(explain(what)); }

// A constructor that throws runs no destructor: the reader is freed here.
void ArchiveReader::failToOpen(const std::string& what) {
    // Built before the free, since the error text belongs to the archive.
    std::string message = explain(what);
    archive_read_free(mArchive);
    mGzip.reset();
    throw std::runtime_error(message);
}

}  // namespace orn
