#include "assets/tar_entry.h"

#include <archive_entry.h>

#include "assets/archive_reader.h"
#include "assets/entry_name.h"

namespace orn {

TarEntryAction tarEntryAction(archive_entry* entry) {
    const auto type = archive_entry_filetype(entry);
    // Hard links carry a regular type with a link target; both kinds of link are skipped.
    if (archive_entry_hardlink(entry) || type == AE_IFLNK) return {};
    if (type != AE_IFDIR && type != AE_IFREG) return {};
    const std::string raw = ArchiveReader::nameOf(entry);
    // "./" (as tar -C DIR . writes it) is the target folder itself.
    if (type == AE_IFDIR && !raw.empty() && raw.front() != '/' && raw.find_first_not_of("./") == std::string::npos &&
        raw.find("..") == std::string::npos)
        return {};
    auto name = safeEntryName(raw);
    if (!name) return {TarEntryAction::Kind::Unsafe, raw};
    return {type == AE_IFDIR ? TarEntryAction::Kind::Folder : TarEntryAction::Kind::File, *name};
}

}  // namespace orn
