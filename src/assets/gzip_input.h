#pragma once
// The decompressed bytes of a gzip stream (one or more members, as RFC 1952 allows), read
// from a file or from bytes in memory. Every member's CRC-32 and length trailer is checked:
// a stream whose data was damaged, or that ends early, is an error rather than a silently
// wrong result. Decompression and the check run in ISA-L's inflate, several times faster
// than zlib's on the same stream. Errors throw std::runtime_error.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <isa-l/igzip_lib.h>

namespace orn {

class GzipInput {
public:
    explicit GzipInput(const std::string& fileName);
    explicit GzipInput(std::span<const uint8_t> bytes);
    ~GzipInput();
    GzipInput(const GzipInput&) = delete;
    GzipInput& operator=(const GzipInput&) = delete;

    // Up to `size` decompressed bytes; 0 only at the checked end of the stream.
    size_t read(void* buffer, size_t size);
    // Reads (and checks) whatever is left after the caller stopped needing data.
    void finish();
    // Compressed bytes consumed so far.
    int64_t consumed() const { return mConsumed; }

private:
    void start();
    bool refill();
    void nextMember();

    int mFd = -1;
    std::string mName;
    std::span<const uint8_t> mMemory;
    std::vector<uint8_t> mIn;
    std::unique_ptr<inflate_state> mState;  // some 40 KiB of tables and history
    int64_t mConsumed = 0;
    bool mEnd = false;
};

}  // namespace orn
