/*
 * Cuts a byte stream into length-prefixed frames, however the bytes were split on arrival. Both
 * receive functions append to the current accumulator through cut, which calls back for each
 * complete body in order; keepRemainder then saves an unfinished frame for the next call. Two
 * streams take turns as accumulator, so a remainder is copied from one into the other. A bad
 * length empties both and ends the call with an error.
 */
#include "net/frame_cutter.h"

#include "core/log.h"

namespace orn {

void OrnFrameCutter::reset() {
    for (auto& stream : mReceiveStream) stream.truncate();
    curReceiveStreamIndex = 0;
}

void OrnFrameCutter::dispose() {
    // Assigning new streams drops the storage as well, which reset keeps for reuse.
    for (auto& stream : mReceiveStream) stream = OrnByteStream();
    curReceiveStreamIndex = 0;
}

bool OrnFrameCutter::receive(std::span<const uint8_t> bytes, const Settings& settings, const FrameHandler& onFrame,
                             std::string& error) {
    OrnByteStream& stream = current();
    return cut(
        bytes, settings,
        [&](size_t start, size_t size) {
            if (!onFrame) return;
            // The handler reads from the start of its body and gets zeros past the end of it.
            // Reading too little does no harm, since cut tracks the next frame by its own offset.
            stream.setPosition(start);
            stream.limitReads(start + size);
            onFrame(stream, static_cast<int32_t>(size));
            stream.unlimitReads();
        },
        error);
}

bool OrnFrameCutter::receiveBodies(std::span<const uint8_t> bytes, const Settings& settings, const BodyHandler& onBody,
                                   std::string& error) {
    OrnByteStream& stream = current();
    return cut(
        bytes, settings,
        [&](size_t start, size_t size) {
            // The span points into the accumulator, which later receives overwrite; a handler that
            // needs the bytes longer must copy them.
            if (onBody) onBody(stream.content().subspan(start, size));
        },
        error);
}

template <class OnFrame>
bool OrnFrameCutter::cut(std::span<const uint8_t> bytes, const Settings& settings, const OnFrame& onFrame,
                         std::string& error) {
    OrnByteStream& stream = current();
    // Handlers leave the position wherever they stopped reading, so new bytes must be aimed at the
    // end explicitly.
    stream.setPosition(stream.contentLength());
    stream.write(bytes, static_cast<int32_t>(bytes.size()));
    // Handlers only read the accumulator, so its bytes stay where they are during the cut.
    const uint8_t* const data = stream.content().data();
    const size_t total = stream.contentLength();
    const size_t prefix = settings.prefixLength == 2 ? 2 : 4;
    size_t at = 0;
    while (total - at >= prefix) {
        const uint8_t* p = data + at;
        // The prefix is big-endian and does not count itself: 00 05 announces 5 bytes, 7 on the
        // wire. Two bytes give 0 to 65535; four are read as signed, so FF FF FF FF is -1 and is
        // rejected.
        const int64_t size =
            prefix == 2
                ? int64_t{uint16_t(p[0] << 8 | p[1])}
                : int64_t{int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]))};
        if (settings.debug) OrnLog::Log("收到消息,长度: " + std::to_string(size), OrnLog::LogType::Network);
        if (size < 0 || size > settings.maxFrameSize) {
            error = size < 0 ? "frame length " + std::to_string(size) + " is negative"
                             : "frame length " + std::to_string(size) + " exceeds the maximum frame size of " +
                                   std::to_string(settings.maxFrameSize) + " bytes";
            // After a bad length the start of the next frame is unknown, so the buffered rest is
            // dropped. Frames cut earlier in this call have already been delivered.
            reset();
            return false;
        }
        const size_t start = at + prefix;
        if (size_t(size) > total - start) break;  // incomplete: it waits from its prefix on
        if (settings.deepDebug) traceBody({data + start, size_t(size)});
        onFrame(start, size_t(size));
        at = start + size_t(size);
    }
    keepRemainder(at, settings);
    return true;
}

void OrnFrameCutter::keepRemainder(size_t at, const Settings& settings) {
    OrnByteStream& stream = current();
    const size_t rest = stream.contentLength() - at;
    if (rest == 0) {
        if (settings.debug) OrnLog::Log("处理完毕", OrnLog::LogType::Network);
        stream.truncate();
        return;
    }
    if (settings.debug) OrnLog::Log("有不完整的信息,等待下次处理", OrnLog::LogType::Network);
    // Nothing was cut: the partial frame already starts the accumulator and stays there.
    // Moving it on every receive would make a large frame that arrives in many small
    // pieces cost time quadratic in its size.
    if (at == 0) return;
    // With 10 bytes held and 7 cut, the last 3 move to the front of the other stream, which
    // becomes the accumulator.
    OrnByteStream& other = mReceiveStream[1 - curReceiveStreamIndex];
    other.truncate();
    other.write(stream.content().subspan(at), static_cast<int32_t>(rest));
    stream.truncate();
    curReceiveStreamIndex = 1 - curReceiveStreamIndex;
}

void OrnFrameCutter::traceBody(std::span<const uint8_t> body) {
    std::string line = "DebugNetWorkInDeep : msgId = ";
    // The id is bytes 1 and 2, high byte first; byte 0 is not printed. A body of 9, 1, 2, 7 logs
    // id 258 and "7,", and one under three bytes logs id 0.
    line += std::to_string(body.size() >= 3 ? (body[1] << 8) | body[2] : 0);
    line += " bytes = ";
    for (size_t i = 3; i < body.size(); ++i) {
        line += std::to_string(body[i]);
        line += ',';
    }
    OrnLog::Log(line, OrnLog::LogType::Network);
}

}  // namespace orn
