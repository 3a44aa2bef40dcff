#pragma once
// Cuts a received byte stream into length-prefixed frames: [prefix][body], the prefix
// big-endian, counting the body only (2 bytes unsigned, or 4 bytes signed). Bytes go into
// one of two accumulators; a partial frame left behind cut frames is moved once to the
// start of the other, which becomes current and takes the next bytes; a partial frame that
// already starts its accumulator stays where it is. Cutting allocates nothing per frame.
// Used by one thread at a time.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "net/byte_stream.h"

namespace orn {

class OrnFrameCutter {
public:
    struct Settings {
        int prefixLength = 4;  // 2 or 4
        int32_t maxFrameSize = 16 * 1024 * 1024;
        bool debug = false;      // the per-frame and per-pass lines
        bool deepDebug = false;  // every body byte
    };
    // Called once per complete frame; `body` reads the frame's `size` bytes and nothing
    // beyond them, whatever the handler consumes.
    using FrameHandler = std::function<void(IOrnReadStream& body, int32_t size)>;
    // Called once per complete frame with its bytes in place, valid during the call.
    using BodyHandler = std::function<void(std::span<const uint8_t> body)>;

    // Appends `bytes` to the current accumulator and cuts every complete frame. A prefix
    // that is negative or above the maximum cannot be skipped safely: false, with `error`
    // saying why; the frames before it were delivered and the rest is dropped.
    bool receive(std::span<const uint8_t> bytes, const Settings& settings, const FrameHandler& onFrame,
                 std::string& error);
    // The same, handing each frame's bytes instead of a stream over them.
    bool receiveBodies(std::span<const uint8_t> bytes, const Settings& settings, const BodyHandler& onBody,
                       std::string& error);

    // Both accumulators empty and rewound.
    void reset();
    // reset() and their storage released.
    void dispose();
    // Valid bytes waiting for the rest of their frame.
    size_t pendingBytes() const { return current().contentLength(); }
    int currentIndex() const { return curReceiveStreamIndex; }

private:
    OrnByteStream& current() { return mReceiveStream[curReceiveStreamIndex]; }
    const OrnByteStream& current() const { return mReceiveStream[curReceiveStreamIndex]; }
    // Appends `bytes` and calls onFrame(start, size) for every complete frame of the
    // current accumulator, `start` being the body's offset in it.
    template <class OnFrame>
    bool cut(std::span<const uint8_t> bytes, const Settings& settings, const OnFrame& onFrame, std::string& error);
    // Moves a partial frame that starts at `at` to the other accumulator.
    void keepRemainder(size_t at, const Settings& settings);
    static void traceBody(std::span<const uint8_t> body);

    // The counts of valid bytes are the streams' content lengths.
    OrnByteStream mReceiveStream[2];
    int curReceiveStreamIndex = 0;
};

}  // namespace orn
