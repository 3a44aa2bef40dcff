/*
 * Folds a failed existence check and a std::exception from the read into the same nullopt for the
 * caller.
 */
#include "core/whole_file.h"

#include <exception>

#include "core/file.h"

namespace orn {

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path) {
    if (!OrnFile::exists(path)) return std::nullopt;
    try {
        return OrnFile::readAllBytes(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace orn
