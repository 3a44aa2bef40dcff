#include "net/received_batch.h"

#include <stdexcept>
#include <string>

namespace orn {

void OrnReceivedBatch::add(std::span<const uint8_t> body) {
    if (body.empty()) throw std::runtime_error("a frame of 0 bytes has no room for its zip flag");
    // The ends fit 32 bits: one receive holds at most a chunk and a frame of sMaxFrameSize
    // (an int32) before it is handed over.
    mBytes.insert(mBytes.end(), body.begin() + 1, body.end());  // the zip flag: nothing compresses by it
    mEnds.push_back(uint32_t(mBytes.size()));
}

void OrnReceivedBatch::clear() {
    mBytes.clear();
    mEnds.clear();
}

}  // namespace orn
