/*
 * Splits the input into length-prefixed frames, parses each into a pooled message and reads its
 * payload with operations chosen by the payload's own bytes. Each parsed message returns to the
 * pool, so later frames, and later calls, run on a used object.
 */
#include "net/message_fuzz_entry.h"

#include <stdexcept>
#include <vector>

#include "net/message_buffer.h"

namespace orn {

namespace {
// Each step spends one selector byte, so the walk ends with the payload.
void readEverything(OrnMessageBase& message) {
    std::vector<uint8_t> scratch;
    while (message.remaining() > 0) {
        // The try sits inside the loop, so a refused length ends one step and not the walk; the
        // selector byte is already spent, which guarantees progress.
        try {
            switch (message.readByte() % 14) {
                case 0:
                    message.readFloat();
                    break;
                case 1:
                    message.readDouble();
                    break;
                case 2:
                    message.readShort();
                    break;
                case 3:
                    message.readInt();
                    break;
                case 4:
                    message.readLong();
                    break;
                case 5:
                    message.readString();
                    break;
                case 6:
                    message.readByte();
                    break;
                case 7:
                    message.readChar();
                    break;
                case 8:
                    message.readBool();
                    break;
                case 9:
                    message.readUshort();
                    break;
                case 10:
                    message.readUint();
                    break;
                case 11:
                    message.readUlong();
                    break;
                case 12:
                    message.read(message.readShort());
                    break;
                default:
                    message.read(scratch, message.readInt());
                    break;
            }
        } catch (const std::runtime_error&) {}
    }
    // Once more from the start, past the end: the zero padding path.
    message.resetPosition();
    // Asks for eight bytes more than the content holds.
    message.read(static_cast<int32_t>(message.contentLength() + 8));
}
}  // namespace

int fuzzMessageReader(const uint8_t* data, size_t size) {
    if (data == nullptr) return 0;
    OrnByteStream frames(std::vector<uint8_t>(data, data + size));
    while (frames.remaining() >= 2) {
        uint16_t length = frames.readUshort();
        // A frame announcing more bytes than are left ends the run.
        if (length > frames.remaining()) break;
        // Fixed before parsing, because a rejected frame may leave its bytes unread. With length 1
        // at position 2, next is 3; init() throws without reading, and setPosition(3) still lands
        // on the following frame.
        size_t next = frames.position() + length;
        try {
            auto message = OrnMessageBase::create(frames, length);
            readEverything(*message);
            // The next frame parses into this one again: pooled reuse with stale storage.
            OrnMessageBase::sMessageQueue.push_back(message);
        } catch (const std::runtime_error&) {}
        frames.setPosition(next);
    }
    return 0;
}

}  // namespace orn
