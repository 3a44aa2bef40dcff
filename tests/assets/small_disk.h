#pragma once
// Full disks for the write-error tests: a small tmpfs mounted over a folder (when the tests
// may mount, as root can), and a file-size limit on the process (anyone can), under which a
// write past the limit fails with EFBIG.

#include <string>

#include <sys/mount.h>
#include <sys/resource.h>

namespace orn::test {

class SmallTmpfs {
public:
    SmallTmpfs(const std::string& folder, const std::string& size) : mFolder(folder) {
        mMounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~SmallTmpfs() {
        if (mMounted) ::umount2(mFolder.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mMounted; }

private:
    std::string mFolder;
    bool mMounted = false;
};

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &mOld);
        rlimit limit = mOld;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &mOld); }

private:
    rlimit mOld{};
};

}  // namespace orn::test
