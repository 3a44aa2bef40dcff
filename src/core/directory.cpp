/*
 * Folder operations on top of std::filesystem, with stricter checks before moving and deleting,
 * plus recursive listings filtered by a wildcard pattern. Both listings share listBelow, which
 * tests each entry's kind and then its name through matches. Apart from exists, which answers
 * false on errors, failures reach the caller as exceptions.
 */
#include "core/directory.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace orn {

namespace fs = std::filesystem;

namespace {

// The length of the UTF-8 character that starts at `i` (1 for a stray byte).
size_t characterLength(std::string_view s, size_t i) {
    // Bytes of the form 10xxxxxx continue a character, so the two bytes C3 A9 of "é" count as one
    // character of length 2.
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// The pattern is tested against the last path part only, while the results carry the path as given
// in front. Sorting is needed because the iteration order is unspecified. A linked folder is
// listed but not entered.
template <class Keep>
std::vector<std::string> listBelow(const std::string& path, const std::string& pattern, Keep keep) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (!keep(entry)) continue;
        if (!OrnDirectory::matches(entry.path().filename().string(), pattern)) continue;
        found.push_back(entry.path().generic_string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

// For a file path only the parent is made: "a/b/c.txt" creates a/b, and "/c.txt" leaves an empty
// folder name, so nothing is created.
void OrnDirectory::create(const std::string& path, bool isDir) {
    std::string folder = path;
    if (!isDir) {
        size_t slash = path.rfind('/');
        if (slash == std::string::npos) throw std::invalid_argument("no folder in the file path '" + path + "'");
        folder = path.substr(0, slash);
    }
    if (!folder.empty()) fs::create_directories(folder);
}

bool OrnDirectory::exists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

void OrnDirectory::move(const std::string& path, const std::string& dest) {
    if (!exists(path))
        throw fs::filesystem_error("cannot move folder", path,
                                   std::make_error_code(std::errc::no_such_file_or_directory));
    std::error_code ec;
    // A rename may silently replace an existing target, so the target is refused first.
    // symlink_status looks at the link itself, so even a dangling link counts as taken.
    if (fs::exists(fs::symlink_status(dest, ec)))
        throw fs::filesystem_error("cannot move folder", path, dest, std::make_error_code(std::errc::file_exists));
    fs::rename(path, dest);
}

std::vector<std::string> OrnDirectory::getDirectories(const std::string& path, const std::string& searchPattern) {
    return listBelow(path, searchPattern, [](const fs::directory_entry& e) { return e.is_directory(); });
}

std::vector<std::string> OrnDirectory::GetFiles(const std::string& path, const std::string& searchPattern) {
    return listBelow(path, searchPattern, [](const fs::directory_entry& e) { return e.is_regular_file(); });
}

void OrnDirectory::delete_(const std::string& path) {
    // Without this test a plain file would be removed as well, since fs::remove accepts both.
    if (!exists(path))
        throw fs::filesystem_error("cannot delete folder", path, std::make_error_code(std::errc::not_a_directory));
    fs::remove(path);  // a folder with anything in it is an error
}

// The whole name has to match, and letter case counts.
bool OrnDirectory::matches(std::string_view name, std::string_view pattern) {
    // Greedy match with one back-track point: the last "*" seen. "?" and the back-track
    // step move by whole UTF-8 characters.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '?') {
            n += characterLength(name, n);
            ++p;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Lets the last star take one more character and retries the pattern behind it. For
            // "*.txt" and "a.txt.txt" the first ".txt" matches too early; the retries move starN
            // on to 5, where the final ".txt" fits.
            p = starP + 1;
            starN += characterLength(name, starN);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left over match nothing, so "a*" accepts "a"; other leftover pattern characters mean
    // the name was too short.
    return p == pattern.size();
}

}  // namespace orn
