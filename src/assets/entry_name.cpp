/*
 * Checks archive entry names in two steps: safeEntryName() works on the text alone,
 * resolvesInside() asks the file system where a path really leads.
 */
#include "assets/entry_name.h"

#include <algorithm>
#include <filesystem>

namespace orn {

// Splits at "/" and joins the kept parts again: "a//./b/" becomes "a/b", while "./" leaves nothing
// and gives nullopt.
std::optional<std::string> safeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || (name.size() > 1 && name[1] == ':'))
        return std::nullopt;
    std::string out;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

bool resolvesInside(const std::string& folder, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(path, ec);
    if (ec) return false;
    // Compares whole path components, so "/data/ab" is not inside "/data/a". The folder itself
    // does not count as inside.
    auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return r == root.end() && t != target.end();
}

}  // namespace orn
