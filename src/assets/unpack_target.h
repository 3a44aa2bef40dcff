#pragma once
// The folder an archive is unpacked into, shared by the zip and tar.gz archivers. The root is
// resolved once; each folder an entry needs is created (or checked) once, and an existing
// link on the way is followed only when it stays inside the root. Files and folders are
// written into a staging folder inside the root that mirrors the tree being unpacked (so no
// temporary name can be an entry's name); commit() merges it into the root, moving a whole
// folder with one rename where the root has none of that name yet, so a fresh unpack costs a
// handful of renames instead of one a file. Whatever was not committed is removed when the
// target goes away. Every write is checked and counted: an entry may not write more than it
// declared, and the archive not more than a bound (by default a generous multiple of the
// archive's size) nor more than the free space the root's file system reported at the
// start. Errors throw std::runtime_error.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>

namespace orn {

class UnpackTarget {
public:
    // The bound on all bytes written for one archive; 0: kDefaultExpansion times its size.
    static inline int64_t sMaxTotalBytes = 0;
    static constexpr int64_t kDefaultExpansion = 256;

    UnpackTarget(const std::string& folder, int64_t archiveSize);
    ~UnpackTarget();
    UnpackTarget(const UnpackTarget&) = delete;
    UnpackTarget& operator=(const UnpackTarget&) = delete;

    // A folder below the root, by its checked relative name (see safeEntryName).
    void createFolder(const std::string& name);

    // A file being written; `declared` < 0 when the entry gave no size.
    class File {
    public:
        File(const File&) = delete;
        File& operator=(const File&) = delete;
        ~File();
        void write(const void* data, size_t size) { writeAt(mEnd, data, size); }
        // At an offset past what was written: a sparse entry leaves holes between its blocks.
        void writeAt(int64_t offset, const void* data, size_t size);
        int64_t written() const { return mWritten; }

    private:
        friend class UnpackTarget;
        File(UnpackTarget& target, std::string name, int fd, int64_t declared)
            : mTarget(target), mName(std::move(name)), mFd(fd), mDeclared(declared) {}
        UnpackTarget& mTarget;
        std::string mName;
        int mFd;
        int64_t mDeclared;
        int64_t mWritten = 0;
        int64_t mEnd = 0;  // where the next sequential write goes
    };

    // Creates the file's folders and opens its staged copy.
    File open(const std::string& name, int64_t declared, unsigned mode);
    // Closes the file (checking the close); commit() then gives it its name. A file dropped
    // unclosed is abandoned: its staged copy is removed.
    void close(File& file);
    // Moves every closed file and every created folder into the root.
    void commit();

    const std::string& root() const { return mRoot; }

private:
    void createFolders(const std::string& name, size_t end);
    void mergeInto(const std::string& staged, const std::string& final);
    void charge(const File& file, size_t size);
    std::string tooMuch(const std::string& why) const;

    std::string mRoot;     // resolved, without a trailing "/"
    std::string mStaging;  // the staging folder's full path
    std::string mStagingName;
    std::unordered_set<std::string> mFolders;  // staged, and safe to merge into the root
    int64_t mBound = 0;
    int64_t mTotal = 0;
};

}  // namespace orn
