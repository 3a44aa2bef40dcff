#include "assets/zip_entry_stream.h"

#include <stdexcept>

namespace orn {

ZipEntryStream::ZipEntryStream(const std::string& archive, const std::string& password, int64_t index)
    : mReader(ArchiveReader::Format::Zip, archive, password) {
    // Skipping an entry of a zip on disk reads its header, not its data.
    for (int64_t i = 0; i <= index; ++i)
        if (!mReader.next()) throw std::runtime_error("the archive has no entry " + std::to_string(index));
}

}  // namespace orn
