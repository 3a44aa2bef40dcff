#include "net/frame_cutter.h"

#include "core/log.h"

namespace orn {

void OrnFrameCutter::reset() {
    for (auto& stream : mReceiveStream) stream.truncate();
    curReceiveStreamIndex = 0;
}

void OrnFrameCutter::dispose() {
    for (auto& stream : mReceiveStream) stream = OrnByteStream();
    curReceiveStreamIndex = 0;
}

bool OrnFrameCutter::receive(std::span<const uint8_t> bytes, const Settings& settings, const FrameHandler& onFrame,
                             std::string& error) {
    OrnByteStream& stream = current();
    stream.setPosition(stream.contentLength());
    stream.write(bytes, static_cast<int32_t>(bytes.size()));
    return processReceive(settings, onFrame, error);
}

bool OrnFrameCutter::processReceive(const Settings& settings, const FrameHandler& onFrame, std::string& error) {
    OrnByteStream& stream = current();
    const size_t total = stream.contentLength();
    const size_t prefix = settings.prefixLength == 2 ? 2 : 4;
    stream.rewind();
    while (total - stream.position() >= prefix) {
        int64_t size = prefix == 2 ? int64_t{stream.readUshort()} : int64_t{stream.readInt()};
        if (settings.debug) OrnLog::Log("收到消息,长度: " + std::to_string(size), OrnLog::LogType::Network);
        if (size < 0 || size > settings.maxFrameSize) {
            error = size < 0 ? "frame length " + std::to_string(size) + " is negative"
                             : "frame length " + std::to_string(size) + " exceeds the maximum frame size of " +
                                   std::to_string(settings.maxFrameSize) + " bytes";
            reset();
            return false;
        }
        const size_t start = stream.position();
        const size_t end = start + static_cast<size_t>(size);
        if (end > total) {
            stream.setPosition(start - prefix);
            break;
        }
        if (settings.deepDebug) traceBody(stream.content().subspan(start, end - start));
        stream.limitReads(end);
        if (onFrame) onFrame(stream, static_cast<int32_t>(size));
        stream.unlimitReads();
        stream.setPosition(end);
    }
    const size_t rest = total - stream.position();
    if (rest == 0) {
        if (settings.debug) OrnLog::Log("处理完毕", OrnLog::LogType::Network);
        stream.truncate();
        return true;
    }
    if (settings.debug) OrnLog::Log("有不完整的信息,等待下次处理", OrnLog::LogType::Network);
    // Nothing was cut: the partial frame already starts the accumulator and stays there.
    // Moving it on every receive would make a large frame that arrives in many small
    // pieces cost time quadratic in its size.
    if (stream.position() == 0) return true;
    OrnByteStream& other = mReceiveStream[1 - curReceiveStreamIndex];
    other.truncate();
    other.write(stream.content().subspan(stream.position()), static_cast<int32_t>(rest));
    stream.truncate();
    curReceiveStreamIndex = 1 - curReceiveStreamIndex;
    return true;
}

void OrnFrameCutter::traceBody(std::span<const uint8_t> body) {
    std::string line = "DebugNetWorkInDeep : msgId = ";
    line += std::to_string(body.size() >= 3 ? (body[1] << 8) | body[2] : 0);
    line += " bytes = ";
    for (size_t i = 3; i < body.size(); ++i) {
        line += std::to_string(body[i]);
        line += ',';
    }
    OrnLog::Log(line, OrnLog::LogType::Network);
}

}  // namespace orn
