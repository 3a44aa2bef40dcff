/*
 * Replaces a file in one step by writing a sibling ".tmp" file, syncing it and renaming it over
 * the target. The sibling shares the target's folder because a rename cannot cross file systems.
 */
#include "engine/atomic_file.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace orn::engine {

namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A signal can interrupt a write before any byte is taken; that is retried. A partial
        // write just shortens what is left.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool writeAtomically(const fs::path& path, std::string_view contents, std::string& fault) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    const std::string temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fault = std::system_category().message(errno);
        return false;
    }
    const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    // Saved at once, since close may overwrite errno before the fault text is made.
    const int cause = errno;
    ::close(fd);
    if (written) fs::rename(temporary, path, error);
    if (!written || error) {
        fault = written ? error.message() : std::system_category().message(cause);
        fs::remove(temporary, error);
        return false;
    }
    // The rename itself lasts once the folder is synced.
    if (const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace orn::engine
