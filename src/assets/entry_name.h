#pragma once
// Names of archive entries are outside input: a name is written below the target folder
// only when it is relative and stays inside it.

#include <optional>
#include <string>
#include <string_view>

namespace orn {

// The name with "." parts and repeated "/" dropped; nullopt when it is empty, absolute
// ("/x", "C:x"), holds a ".." part, a "\" or a NUL.
std::optional<std::string> safeEntryName(std::string_view name);

// Whether `path` (which need not exist yet) resolves, symbolic links followed, to a place
// inside `folder`.
bool resolvesInside(const std::string& folder, const std::string& path);

}  // namespace orn
