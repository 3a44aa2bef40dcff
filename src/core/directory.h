#pragma once
// Folder operations on local storage: creation with every missing parent, recursive
// listings by wildcard ("*" any run, "?" one character, matched against the last
// component) with "/" separators. Errors of the file system reach the caller as
// std::filesystem::filesystem_error. Stateless: any thread may call them.

#include <string>
#include <string_view>
#include <vector>

namespace orn {

class OrnDirectory {
public:
    // With isDir false, `path` names a file and its folder (the part before the last "/") is
    // created; a path without "/" is then an error (std::invalid_argument).
    static void create(const std::string& path, bool isDir);
    static bool exists(const std::string& path);
    // An existing destination is an error.
    static void move(const std::string& path, const std::string& dest);
    // Every folder (file) below `path`, at any depth, whose name matches, sorted.
    static std::vector<std::string> getDirectories(const std::string& path, const std::string& searchPattern);
    static std::vector<std::string> GetFiles(const std::string& path, const std::string& searchPattern);
    // The folder must be empty. Scripts call it "delete".
    static void delete_(const std::string& path);

    // Whether `name` matches the wildcard pattern.
    static bool matches(std::string_view name, std::string_view pattern);
};

}  // namespace orn
