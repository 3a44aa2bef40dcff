#include "assets/unpack_target.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include "assets/entry_name.h"
#include "assets/file_size_signal.h"

namespace orn {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void failWith(const std::string& what, int error = errno) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

}  // namespace

UnpackTarget::UnpackTarget(const std::string& folder, int64_t archiveSize) {
    ignoreFileSizeSignal();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path root = fs::canonical(folder, ec);
    if (ec) throw std::runtime_error("cannot open the folder " + folder + ": " + ec.message());
    mRoot = root.string();
    std::string pattern = mRoot + "/.orn-unpack-XXXXXX";
    if (!::mkdtemp(pattern.data())) failWith("cannot create a staging folder in " + mRoot);
    mStaging = pattern;
    mStagingName = mStaging.substr(mRoot.size() + 1);
    mBound = sMaxTotalBytes > 0 ? sMaxTotalBytes : kDefaultExpansion * std::max<int64_t>(archiveSize, 1);
    struct statvfs disk {};
    if (::statvfs(mRoot.c_str(), &disk) == 0)
        mBound = std::min(mBound, static_cast<int64_t>(disk.f_bavail) * static_cast<int64_t>(disk.f_frsize));
}

UnpackTarget::~UnpackTarget() {
    std::error_code ec;
    fs::remove_all(mStaging, ec);
}

UnpackTarget::File::~File() {
    if (mFd < 0) return;
    ::close(mFd);
    ::unlink((mTarget.mStaging + "/" + mName).c_str());
}

void UnpackTarget::createFolder(const std::string& name) { createFolders(name, name.size()); }

// Every folder of `name` up to `end` (a "/" or the name's end), each checked once: in the
// root it may be missing, a folder, or a link that stays inside; in the staging folder it is
// created.
void UnpackTarget::createFolders(const std::string& name, size_t end) {
    if (name == mStagingName || name.starts_with(mStagingName + "/"))
        throw std::runtime_error("the entry '" + name + "' is the unpacking folder's own name");
    for (size_t slash = 0; slash < end;) {
        size_t next = name.find('/', slash);
        if (next == std::string::npos || next > end) next = end;
        const std::string part = name.substr(0, next);
        slash = next + 1;
        if (mFolders.contains(part)) continue;
        const std::string path = mRoot + "/" + part;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) failWith("cannot create the folder " + path);
        } else if (S_ISLNK(st.st_mode) ? !resolvesInside(mRoot, path) || !fs::is_directory(path)
                                       : !S_ISDIR(st.st_mode)) {
            throw std::runtime_error("the entry '" + name + "' leads outside " + mRoot + " or onto a file");
        }
        const std::string staged = mStaging + "/" + part;
        if (::mkdir(staged.c_str(), 0777) != 0 &&
            (errno != EEXIST || ::lstat(staged.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
            throw std::runtime_error("the entry '" + name + "' makes a folder where the archive has a file");
        mFolders.insert(part);
    }
}

UnpackTarget::File UnpackTarget::open(const std::string& name, int64_t declared, unsigned mode) {
    const size_t slash = name.rfind('/');
    createFolders(name, slash == std::string::npos ? 0 : slash);
    if (declared > mBound - mTotal) throw std::runtime_error(tooMuch(name + " declares " + std::to_string(declared)));
    // A name given twice is written again: the later entry wins, as when unpacking in place.
    const std::string staged = mStaging + "/" + name;
    const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
    if (fd < 0) failWith("cannot create " + mRoot + "/" + name);
    return File(*this, name, fd, declared);
}

std::string UnpackTarget::tooMuch(const std::string& why) const {
    return "the archive would write more than " + std::to_string(mBound) + " bytes into " + mRoot +
           " (the bound for its size, or the free space): " + why;
}

void UnpackTarget::charge(const File& file, size_t size) {
    const auto n = static_cast<int64_t>(size);
    if (file.mDeclared >= 0 && file.mWritten + n > file.mDeclared)
        throw std::runtime_error("the entry '" + file.mName + "' holds more than the " +
                                 std::to_string(file.mDeclared) + " bytes it declared");
    if (mTotal + n > mBound) throw std::runtime_error(tooMuch(file.mName + " grows past it"));
    mTotal += n;
}

void UnpackTarget::File::writeAt(int64_t offset, const void* data, size_t size) {
    if (offset < mEnd) throw std::runtime_error("the entry '" + mName + "' goes back over what it wrote");
    if (mDeclared >= 0 && offset + static_cast<int64_t>(size) > mDeclared)
        throw std::runtime_error("the entry '" + mName + "' holds more than the " + std::to_string(mDeclared) +
                                 " bytes it declared");
    if (offset != mEnd && ::lseek(mFd, offset, SEEK_SET) < 0) failWith("cannot write " + mTarget.mRoot + "/" + mName);
    mEnd = offset + static_cast<int64_t>(size);
    mTarget.charge(*this, size);
    const auto* bytes = static_cast<const char*>(data);
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(mFd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A short write is retried; a failed one (a full disk, a size limit) ends the entry.
        if (n <= 0) failWith("cannot write " + mTarget.mRoot + "/" + mName, n == 0 ? ENOSPC : errno);
        done += static_cast<size_t>(n);
        mWritten += n;
    }
}

void UnpackTarget::close(File& file) {
    const int fd = file.mFd;
    file.mFd = -1;
    // A sparse entry may end in a hole: the file still has its declared size.
    if (file.mDeclared > file.mEnd && ::ftruncate(fd, file.mDeclared) != 0) {
        ::close(fd);
        failWith("cannot write " + mRoot + "/" + file.mName);
    }
    if (::close(fd) != 0) failWith("cannot write " + mRoot + "/" + file.mName);
}

void UnpackTarget::commit() {
    mergeInto(mStaging, mRoot);
    mFolders.clear();  // what stays staged is empty; a later entry stages its folders anew
}

// Moves each entry of the staged folder to the same name in `final`: in one rename when
// `final` has nothing of that name, else a folder is merged into the folder there (checked
// by createFolders) and a file replaces the file there.
void UnpackTarget::mergeInto(const std::string& staged, const std::string& final) {
    std::vector<std::pair<std::string, bool>> entries;  // name, is a folder
    {
        DIR* dir = ::opendir(staged.c_str());
        if (!dir) failWith("cannot read " + staged);
        errno = 0;
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            bool folder = e->d_type == DT_DIR;
            if (e->d_type == DT_UNKNOWN) {
                struct stat st {};
                folder = ::lstat((staged + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            entries.emplace_back(name, folder);
        }
        const int error = errno;
        ::closedir(dir);
        if (error != 0) failWith("cannot read " + staged, error);
    }
    for (const auto& [name, folder] : entries) {
        const std::string from = staged + "/" + name, to = final + "/" + name;
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) continue;
        int error = errno;
        if (error == EINVAL) {  // a file system without RENAME_NOREPLACE
            struct stat st {};
            error = ::lstat(to.c_str(), &st) == 0 ? EEXIST : errno;
            if (error == ENOENT) error = std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
            if (error == 0) continue;
        }
        if (error != EEXIST) failWith("cannot rename " + from + " to " + to, error);
        if (folder)
            mergeInto(from, to);
        else if (std::rename(from.c_str(), to.c_str()) != 0)
            failWith("cannot rename " + from + " to " + to);
    }
}

}  // namespace orn
