#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orn::engine {

// The bytes of one bundle: an open file or a block of memory. Reads are safe from any
// thread at once (positioned reads on the file), so background loads share it.
class BundleDataSource {
public:
    // The file's identity, so one file is never loaded twice, whatever path names it.
    using FileIdentity = std::pair<uint64_t, uint64_t>;  // device, inode

    // nullptr with why filled when the file cannot be opened.
    static std::shared_ptr<BundleDataSource> openFile(const std::string& path, std::string& why);
    static std::shared_ptr<BundleDataSource> fromMemory(std::vector<uint8_t> bytes);
    ~BundleDataSource();
    BundleDataSource(const BundleDataSource&) = delete;
    BundleDataSource& operator=(const BundleDataSource&) = delete;

    uint64_t size() const { return size_; }
    const std::optional<FileIdentity>& identity() const { return identity_; }

    // Exactly size bytes at offset; false with why filled when they lie outside the data,
    // cannot be read or cannot be allocated.
    bool read(uint64_t offset, uint64_t size, std::vector<uint8_t>& bytes, std::string& why) const;

private:
    BundleDataSource() = default;

    int fd_ = -1;
    uint64_t size_ = 0;
    std::vector<uint8_t> memory_;
    std::optional<FileIdentity> identity_;
};

}  // namespace orn::engine
