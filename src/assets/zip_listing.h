#pragma once
// The files of a zip archive below one folder of it, as the zip archiver lists them: folder
// entries are skipped, the folder prefix (matched up to a "/" only) is cut off, and every
// remaining name must be safe to write below a target folder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/archive_reader.h"

namespace orn {

struct ZipEntryInfo {
    std::string name;   // relative to the matched folder
    int64_t size = 0;   // uncompressed
    int64_t index = 0;  // among all entries, in archive order
    bool sized = true;  // the archive declared the size
};

// Throws std::runtime_error for an unreadable archive, an unsafe name (absolute, with a
// ".." part) anywhere in the archive, or a repeated name.
std::vector<ZipEntryInfo> listZipEntries(ArchiveReader& reader, const std::string& matchDirectory);

// The listed name of an entry, or nullopt when it lies outside the folder.
std::optional<std::string> nameBelowFolder(const std::string& entryName, const std::string& matchDirectory);

}  // namespace orn
