#pragma once
// A libarchive reader over a file or bytes in memory, for one of the two formats the host
// unpacks. Errors throw std::runtime_error with libarchive's text.

#include <cstdint>
#include <span>
#include <string>

struct archive;
struct archive_entry;

namespace orn {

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
    archive* handle() { return mArchive; }

    [[noreturn]] void fail(const std::string& what);

private:
    void prepare(Format format, const std::string& password);
    std::string explain(const std::string& what);
    [[noreturn]] void failToOpen(const std::string& what);

    archive* mArchive;
};

}  // namespace orn
