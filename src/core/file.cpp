/*
 * Reads, writes, moves, copies and deletes whole files, reporting failed C library and system
 * calls with the same exception type as std::filesystem. The text calls go through the byte calls
 * and so share their error checks, and a move falls back on copy() when a rename cannot cross
 * devices. No state is kept between calls; an open stdio handle belongs to a FileHandle, which
 * closes it even when an exception passes.
 */
#include "core/file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "core/directory.h"
#include "core/text_encoding.h"

namespace orn {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The default argument is evaluated at the call, so errno is captured before unwinding closes the
// caller's file, which could change it.
[[noreturn]] void fail(const char* what, const std::string& path, int error = errno) {
    throw fs::filesystem_error(what, fs::path(path), std::error_code(error, std::generic_category()));
}

FileHandle open(const std::string& path, const char* mode) {
    FileHandle f(std::fopen(path.c_str(), mode));
    if (!f) fail("cannot open file", path);
    return f;
}

// The folder that holds `dest` (nothing to create for a bare name in the working folder).
void createFolderOf(const std::string& dest) {
    if (dest.find('/') != std::string::npos) OrnDirectory::create(dest, false);
}

}  // namespace

bool OrnFile::exists(const std::string& fileName) {
    std::error_code ec;
    // With an error_code, a missing path or a failed lookup gives false instead of an exception.
    return fs::is_regular_file(fileName, ec);
}

std::vector<uint8_t> OrnFile::readAllBytes(const std::string& fileName) {
    // On Linux fopen can open a folder for reading and only the later read fails, so folders are
    // turned away first.
    if (fs::is_directory(fileName)) fail("cannot read file", fileName, EISDIR);
    FileHandle f = open(fileName, "rb");
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f.get())) > 0) bytes.insert(bytes.end(), block, block + n);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart.
    if (std::ferror(f.get())) fail("cannot read file", fileName);
    return bytes;
}

std::string OrnFile::readAllText(const std::string& fileName) { return decodeText(readAllBytes(fileName)); }

void OrnFile::writeAllBytes(const std::string& fileName, std::span<const uint8_t> bs) {
    FileHandle f = open(fileName, "wb");
    if (!bs.empty() && std::fwrite(bs.data(), 1, bs.size(), f.get()) != bs.size()) fail("cannot write file", fileName);
    // Buffered bytes may be written only on closing, so the result counts; release() keeps
    // FileCloser from closing the file twice.
    if (std::fclose(f.release()) != 0) fail("cannot write file", fileName);
}

void OrnFile::writeAllText(const std::string& path, std::string_view str) {
    writeAllBytes(path, {reinterpret_cast<const uint8_t*>(str.data()), str.size()});
}

void OrnFile::move(const std::string& path, const std::string& dest) {
    // A folder is reported as ENOENT too, because exists() accepts regular files only.
    if (!exists(path)) fail("cannot move file", path, ENOENT);
    createFolderOf(dest);
    std::error_code ec;
    fs::rename(path, dest, ec);  // replaces dest in one step
    if (ec == std::errc::cross_device_link) {
        copy(path, dest);
        fs::remove(path);
    } else if (ec) {
        throw fs::filesystem_error("cannot move file", fs::path(path), fs::path(dest), ec);
    }
}

void OrnFile::copy(const std::string& path, const std::string& dest) {
    createFolderOf(dest);
    fs::copy_file(path, dest, fs::copy_options::overwrite_existing);
}

void OrnFile::delete_(const std::string& path) {
    // unlink(2) refuses a folder (EISDIR) where remove(3) would take an empty one.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) fail("cannot delete file", path);
}

}  // namespace orn
