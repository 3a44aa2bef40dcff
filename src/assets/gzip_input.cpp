#include "assets/gzip_input.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace orn {

namespace {
constexpr size_t kInputBlock = 65536;
}  // namespace

GzipInput::GzipInput(const std::string& fileName) : mName(fileName) {
    mFd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (mFd < 0) throw std::runtime_error("cannot open " + fileName + ": " + std::strerror(errno));
    mIn.resize(kInputBlock);
    start();
}

GzipInput::GzipInput(std::span<const uint8_t> bytes) : mName("the archive"), mMemory(bytes) { start(); }

GzipInput::~GzipInput() {
    if (mFd >= 0) ::close(mFd);
}

void GzipInput::start() {
    mState = std::make_unique<inflate_state>();
    nextMember();
    if (mFd < 0) {
        mState->next_in = const_cast<uint8_t*>(mMemory.data());
        mState->avail_in = static_cast<uint32_t>(mMemory.size());
    }
}

// A gzip member's header, then its data, CRC-32 and length, each checked by the inflater.
// The inflater starts afresh on the buffers it was given.
void GzipInput::nextMember() {
    inflate_state& z = *mState;
    uint8_t* const in = z.next_in;
    uint8_t* const out = z.next_out;
    const uint32_t inLeft = z.avail_in, outLeft = z.avail_out;
    isal_inflate_init(&z);
    z.crc_flag = ISAL_GZIP;
    z.next_in = in;
    z.avail_in = inLeft;
    z.next_out = out;
    z.avail_out = outLeft;
}

// More compressed input; false at the end of the file.
bool GzipInput::refill() {
    if (mFd < 0) return false;
    ssize_t n;
    do n = ::read(mFd, mIn.data(), mIn.size());
    while (n < 0 && errno == EINTR);
    if (n < 0) throw std::runtime_error("cannot read " + mName + ": " + std::strerror(errno));
    mState->next_in = mIn.data();
    mState->avail_in = static_cast<uint32_t>(n);
    return n > 0;
}

size_t GzipInput::read(void* buffer, size_t size) {
    if (mEnd || size == 0) return 0;
    inflate_state& z = *mState;
    z.next_out = static_cast<uint8_t*>(buffer);
    z.avail_out = static_cast<uint32_t>(size);
    while (z.avail_out == size) {
        if (z.block_state == ISAL_BLOCK_FINISH) {
            // The member's CRC-32 and length matched (the inflater hands back the bytes it
            // read past the trailer). Another member may follow.
            if (z.avail_in == 0 && !refill()) {
                mEnd = true;
                break;
            }
            nextMember();
        }
        if (z.avail_in == 0 && !refill()) throw std::runtime_error(mName + " is truncated: the gzip stream ends early");
        const uint32_t before = z.avail_in;
        const int r = isal_inflate(&z);
        mConsumed += before - z.avail_in;
        if (r == ISAL_INCORRECT_CHECKSUM)
            throw std::runtime_error(mName + " is damaged: its CRC-32 or length does not match the data");
        if (r < 0) throw std::runtime_error(mName + " is damaged: not valid gzip data (" + std::to_string(r) + ")");
    }
    return size - z.avail_out;
}

void GzipInput::finish() {
    char block[16384];
    while (read(block, sizeof block) > 0) {}
}

}  // namespace orn
