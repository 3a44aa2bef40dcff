/*
 * Serves byte ranges from either an open file or a memory block behind one read call. A
 * non-negative fd_ selects the file; otherwise memory_ is used and identity_ stays empty. The size
 * is fixed at creation, and every read is checked against it.
 */
#include "engine/bundles/bundle_data_source.h"

#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

namespace orn::engine {

std::shared_ptr<BundleDataSource> BundleDataSource::openFile(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return nullptr;
    }
    std::shared_ptr<BundleDataSource> source(new BundleDataSource());
    // From here the source owns the descriptor and closes it in its destructor; the failure path
    // above has to close it itself.
    source->fd_ = fd;
    source->size_ = static_cast<uint64_t>(info.st_size);
    source->identity_ = FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    return source;
}

std::shared_ptr<BundleDataSource> BundleDataSource::fromMemory(std::vector<uint8_t> bytes) {
    std::shared_ptr<BundleDataSource> source(new BundleDataSource());
    // The size must be taken before the move empties bytes.
    source->size_ = bytes.size();
    source->memory_ = std::move(bytes);
    return source;
}

BundleDataSource::~BundleDataSource() {
    if (fd_ >= 0) ::close(fd_);
}

bool BundleDataSource::read(uint64_t offset, uint64_t size, std::vector<uint8_t>& bytes, std::string& why) const {
    // Subtracting avoids the overflow that offset + size could have. With 100 bytes of data,
    // offset 90 and size 20 fail because 20 > 10, while offset 100 with size 0 passes.
    if (offset > size_ || size > size_ - offset) {
        why = "the range lies outside the data";
        return false;
    }
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        why = "not enough memory for " + std::to_string(size) + " bytes";
        return false;
    }
    if (fd_ < 0) {
        if (size) std::memcpy(bytes.data(), memory_.data() + offset, size);
        return true;
    }
    uint64_t done = 0;
    while (done < size) {
        // pread leaves the shared file position alone. It may return less than asked, hence the
        // loop; zero means the file has shrunk since it was opened.
        const ssize_t n = ::pread(fd_, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "the file ended early";
            return false;
        }
        done += static_cast<uint64_t>(n);
    }
    return true;
}

}  // namespace orn::engine
