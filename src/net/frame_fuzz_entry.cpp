#include "net/frame_fuzz_entry.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "net/frame_cutter.h"
#include "net/received_batch.h"

namespace orn {

int fuzzFrameCutter(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0) return 0;
    OrnFrameCutter::Settings settings;
    settings.prefixLength = (data[0] & 1) ? 2 : 4;
    // Small enough that hostile lengths are refused quickly, large enough for real frames.
    settings.maxFrameSize = 1 << 20;
    const size_t chunk = size_t(data[0] >> 1) + 1;
    OrnFrameCutter cutter;
    std::string error;
    OrnReceivedBatch batch;
    auto onBody = [&batch](std::span<const uint8_t> body) {
        try {
            batch.add(body);
        } catch (const std::runtime_error&) {}  // a frame without its zip flag
    };
    std::span<const uint8_t> rest(data + 1, size - 1);
    while (!rest.empty()) {
        auto piece = rest.first(std::min(chunk, rest.size()));
        rest = rest.subspan(piece.size());
        if (!cutter.receiveBodies(piece, settings, onBody, error)) break;
        batch.clear();
    }
    return 0;
}

}  // namespace orn
