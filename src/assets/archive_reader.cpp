#include "assets/archive_reader.h"

#include <stdexcept>

#include <archive.h>
#include <archive_entry.h>

namespace orn {

ArchiveReader::ArchiveReader(Format format, const std::string& fileName, const std::string& password)
    : mArchive(archive_read_new()) {
    prepare(format, password);
    if (archive_read_open_filename(mArchive, fileName.c_str(), 4096) != ARCHIVE_OK)
        failToOpen("cannot open " + fileName);
}

ArchiveReader::ArchiveReader(Format format, std::span<const uint8_t> bytes, const std::string& password)
    : mArchive(archive_read_new()) {
    prepare(format, password);
    if (archive_read_open_memory(mArchive, bytes.data(), bytes.size()) != ARCHIVE_OK)
        failToOpen("cannot open the archive");
}

ArchiveReader::~ArchiveReader() { archive_read_free(mArchive); }

void ArchiveReader::prepare(Format format, const std::string& password) {
    if (!mArchive) throw std::runtime_error("out of memory for an archive reader");
    if (format == Format::Zip) {
        archive_read_support_format_zip(mArchive);
    } else {
        archive_read_support_filter_gzip(mArchive);
        archive_read_support_format_tar(mArchive);
    }
    if (!password.empty()) archive_read_add_passphrase(mArchive, password.c_str());
}

archive_entry* ArchiveReader::next() {
    archive_entry* entry = nullptr;
    int r = archive_read_next_header(mArchive, &entry);
    if (r == ARCHIVE_EOF) return nullptr;
    if (r < ARCHIVE_WARN) fail("cannot read the next entry");
    return entry;
}

size_t ArchiveReader::read(void* buffer, size_t size) {
    la_ssize_t n = archive_read_data(mArchive, buffer, size);
    if (n < 0) fail("cannot read entry data");
    return static_cast<size_t>(n);
}

bool ArchiveReader::readBlock(Block& block) {
    la_int64_t offset = 0;
    const int r = archive_read_data_block(mArchive, &block.data, &block.size, &offset);
    if (r == ARCHIVE_EOF) return false;
    if (r != ARCHIVE_OK) fail("cannot read entry data");
    block.offset = offset;
    return true;
}

int64_t ArchiveReader::consumed() { return archive_filter_bytes(mArchive, -1); }

std::string ArchiveReader::explain(const std::string& what) {
    const char* why = archive_error_string(mArchive);
    return what + (why ? std::string(": ") + why : std::string());
}

void ArchiveReader::fail(const std::string& what) { throw std::runtime_error(explain(what)); }

// A constructor that throws runs no destructor: the reader is freed here.
void ArchiveReader::failToOpen(const std::string& what) {
    std::string message = explain(what);
    archive_read_free(mArchive);
    throw std::runtime_error(message);
}

}  // namespace orn
