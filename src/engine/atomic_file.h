#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orn::engine {

// Writes `contents` as the whole of `path` (making its folder): a synced temporary file
// renamed over the old one, so readers see the old file or the new one, never a mix,
// whatever happens in between. False with `fault` filled when it cannot.
bool writeAtomically(const std::filesystem::path& path, std::string_view contents, std::string& fault);

}  // namespace orn::engine
