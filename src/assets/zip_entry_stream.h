#pragma once
// The decompressed bytes of one zip entry, read on demand: the archive is opened once and
// moved to the entry by its index, and each read decompresses only what it asks for, so a
// large entry never has to fit in memory.

#include <cstdint>
#include <string>

#include "assets/archive_reader.h"

namespace orn {

class ZipEntryStream {
public:
    ZipEntryStream(const std::string& archive, const std::string& password, int64_t index);
    // Up to `size` bytes; 0 at the entry's end. Throws std::runtime_error.
    size_t read(void* buffer, size_t size) { return mReader.read(buffer, size); }

private:
    ArchiveReader mReader;
};

}  // namespace orn
