#pragma once
// Whole-file operations on local storage with a few conveniences: moves and copies create
// the destination's folder, a move replaces an existing destination, deleting a missing
// file is no error. Paths use "/" as separator. Errors of the file system reach the caller
// as std::filesystem::filesystem_error. Stateless: any thread may call them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orn {

class OrnFile {
public:
    // A file (not a folder) is there.
    static bool exists(const std::string& fileName);
    static std::vector<uint8_t> readAllBytes(const std::string& fileName);
    // UTF-8, unless a byte-order mark names UTF-16 or UTF-32 (the text is then converted).
    static std::string readAllText(const std::string& fileName);
    static void writeAllBytes(const std::string& fileName, std::span<const uint8_t> bs);
    // UTF-8 without a byte-order mark.
    static void writeAllText(const std::string& path, std::string_view str);
    // Renames over an existing destination (never deleting it first, so a failed move loses
    // nothing); across devices it copies, then removes the source.
    static void move(const std::string& path, const std::string& dest);
    static void copy(const std::string& path, const std::string& dest);
    // A folder is an error (EISDIR). Scripts call it "delete" (a reserved word in C++).
    static void delete_(const std::string& path);
};

}  // namespace orn
