/*
 * Walks an archive reader forward to its end and turns each regular file below one folder into a
 * record of relative name, size and index. The prefix test and cut sit in nameBelowFolder; the
 * walk adds the checks that make the whole listing fail on a bad or repeated name. Since the walk
 * uses up the reader's entries, pass one that has not been advanced, or the indexes no longer
 * count from the archive's first entry.
 */
#include "assets/zip_listing.h"

#include <stdexcept>
#include <unordered_set>

#include <archive_entry.h>

#include "assets/entry_name.h"

namespace orn {

std::optional<std::string> nameBelowFolder(const std::string& entryName, const std::string& matchDirectory) {
    if (matchDirectory.empty()) return entryName.starts_with('/') ? entryName.substr(1) : entryName;
    if (!entryName.starts_with(matchDirectory)) return std::nullopt;
    // With the folder "res", "res/a.png" leaves "/a.png" and ends as "a.png", while "resource/a"
    // leaves "ource/a" and is turned down.
    std::string rest = entryName.substr(matchDirectory.size());
    // "res" names the folder res/, never resource/.
    if (!matchDirectory.ends_with('/') && !rest.starts_with('/')) return std::nullopt;
    if (rest.starts_with('/')) rest.erase(0, 1);
    return rest;
}

std::vector<ZipEntryInfo> listZipEntries(ArchiveReader& reader, const std::string& matchDirectory) {
    std::vector<ZipEntryInfo> files;
    std::unordered_set<std::string> seen;
    int64_t index = 0;
    // The index advances in the loop header, so skipped entries count too; ZipEntryStream steps
    // over entries by the same count.
    for (archive_entry* entry; (entry = reader.next()) != nullptr; ++index) {
        if (archive_entry_filetype(entry) != AE_IFREG) continue;
        const std::string raw = ArchiveReader::nameOf(entry);
        if (!safeEntryName(raw)) throw std::runtime_error("unsafe entry name '" + raw + "'");
        auto name = nameBelowFolder(raw, matchDirectory);
        if (!name) continue;
        // Cutting can make a new unsafe name: "res//x" below "res" becomes "/x".
        auto safe = safeEntryName(*name);
        if (!safe) throw std::runtime_error("unsafe entry name '" + raw + "'");
        if (!seen.insert(*safe).second) throw std::runtime_error("the entry '" + *safe + "' is listed twice");
        const bool sized = archive_entry_size_is_set(entry);
        // An undeclared size is stored as 0, and only the sized flag tells it from an empty file.
        files.push_back({*safe, sized ? archive_entry_size(entry) : 0, index, sized});
    }
    return files;
}

}  // namespace orn
