#pragma once
// What the tar.gz extraction does with one entry of the archive: links, devices and other
// special files are skipped, folders and regular files are written below the target folder
// under their checked name, and an unsafe name ends the extraction.

#include <optional>
#include <string>

struct archive_entry;

namespace orn {

struct TarEntryAction {
    enum class Kind { Skip, Folder, File, Unsafe };
    Kind kind = Kind::Skip;
    std::string name;  // the checked relative name for Folder and File
};

TarEntryAction tarEntryAction(archive_entry* entry);

}  // namespace orn
