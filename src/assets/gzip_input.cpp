#include "assets/gzip_input.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace orn {

namespace {
constexpr size_t kInputBlock = 65536;
constexpr int kGzipOnly = 16 + MAX_WBITS;  // a gzip header and trailer, not zlib or raw deflate
}  // namespace

GzipInput::GzipInput(const std::string& fileName) : mName(fileName) {
    mFd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (mFd < 0) throw std::runtime_error("cannot open " + fileName + ": " + std::strerror(errno));
    mIn.resize(kInputBlock);
    start();
}

GzipInput::GzipInput(std::span<const uint8_t> bytes) : mName("the archive"), mMemory(bytes) { start(); }

GzipInput::~GzipInput() {
    inflateEnd(&mZ);
    if (mFd >= 0) ::close(mFd);
}

void GzipInput::start() {
    if (inflateInit2(&mZ, kGzipOnly) != Z_OK) {
        if (mFd >= 0) ::close(mFd);
        throw std::runtime_error("out of memory for a gzip reader");
    }
    if (mFd < 0) {
        mZ.next_in = const_cast<Bytef*>(mMemory.data());
        mZ.avail_in = static_cast<uInt>(mMemory.size());
        mConsumed = 0;
    }
}

// More compressed input; false at the end of the file.
bool GzipInput::refill() {
    if (mFd < 0) return false;
    ssize_t n;
    do n = ::read(mFd, mIn.data(), mIn.size());
    while (n < 0 && errno == EINTR);
    if (n < 0) throw std::runtime_error("cannot read " + mName + ": " + std::strerror(errno));
    mZ.next_in = mIn.data();
    mZ.avail_in = static_cast<uInt>(n);
    return n > 0;
}

size_t GzipInput::read(void* buffer, size_t size) {
    if (mEnd || size == 0) return 0;
    mZ.next_out = static_cast<Bytef*>(buffer);
    mZ.avail_out = static_cast<uInt>(size);
    while (mZ.avail_out == size) {
        if (mZ.avail_in == 0 && !refill())
            throw std::runtime_error(mName + " is truncated: the gzip stream ends early");
        const uInt before = mZ.avail_in;
        const int r = inflate(&mZ, Z_NO_FLUSH);
        mConsumed += before - mZ.avail_in;
        if (r == Z_STREAM_END) {
            // The member's CRC-32 and length matched. Another member may follow.
            if (mZ.avail_in == 0 && !refill()) {
                mEnd = true;
                break;
            }
            inflateReset(&mZ);
        } else if (r != Z_OK && r != Z_BUF_ERROR) {
            throw std::runtime_error(mName + " is damaged: " + (mZ.msg ? mZ.msg : "bad gzip data"));
        }
    }
    return size - mZ.avail_out;
}

void GzipInput::finish() {
    char block[16384];
    while (read(block, sizeof block) > 0) {}
}

}  // namespace orn
