#pragma once
// A libarchive reader over a file or bytes in memory, for one of the two formats the host
// unpacks. Errors throw std::runtime_error with libarchive's text. Entry names are read as
// UTF-8 whatever the process locale. A tar.gz is decompressed by GzipInput, which checks
// the gzip trailer: finish() after the last entry reads and checks the rest of the stream.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <sys/types.h>

struct archive;
struct archive_entry;

namespace orn {

class GzipInput;

class ArchiveReader {
public:
    enum class Format { Zip, TarGz };

    // `password` is offered for encrypted zip entries (empty: none).
    ArchiveReader(Format format, const std::string& fileName, const std::string& password = {});
    ArchiveReader(Format format, std::span<const uint8_t> bytes, const std::string& password = {});
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // The next entry's header, or null at the end.
    archive_entry* next();
    // Up to `size` bytes of the current entry's data; 0 at its end.
    size_t read(void* buffer, size_t size);
    // The current entry's next stretch of data as libarchive holds it, at its offset in the
    // entry: the holes of a sparse entry are skipped, not handed over as zeros. False at the
    // entry's end.
    struct Block {
        const void* data;
        size_t size;
        int64_t offset;
    };
    bool readBlock(Block& block);
    // Compressed bytes consumed so far.
    int64_t consumed();
    // After the last entry: the rest of the compressed stream is whole (a no-op for zip).
    void finish();
    archive* handle() { return mArchive; }
    // The entry's name in UTF-8 (empty when it has none).
    static std::string nameOf(archive_entry* entry);

    [[noreturn]] void fail(const std::string& what);

private:
    void prepare(Format format, const std::string& password);
    void openGzip();
    static ssize_t readGzip(archive* a, void* self, const void** block);
    std::string explain(const std::string& what);
    [[noreturn]] void failToOpen(const std::string& what);

    archive* mArchive;
    std::unique_ptr<GzipInput> mGzip;
    std::unique_ptr<char[]> mBlock;
};

}  // namespace orn
