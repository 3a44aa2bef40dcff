/*
 * Checks how messages are laid out in bytes and read back, by comparing buffers with hand-written
 * byte lists. A message starts with a three-byte header, one flag byte and two type bytes, and
 * numbers are big-endian. Writes append to the content, reads move a position through it and give
 * zeros past the end, and endCode() puts the whole message into a stream behind a two-byte length.
 * create() reuses messages from a shared static queue, so the fixture empties it before and after
 * each test.
 */
#include "net/message_buffer.h"

#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/config.h"
#include "core/log_capture.h"
#include "core/value.h"
#include "net/byte_stream.h"

namespace orn {
namespace {

using Bytes = std::vector<uint8_t>;

// content() is called twice, so this is right only as long as both calls refer to the same storage
// and not to separate copies.
Bytes content(const OrnByteStream& s) { return Bytes(s.content().begin(), s.content().end()); }

class MessageBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrnMessageBase::sMessageQueue.clear();
        savedTrace = OrnConfig::isDebugNetWorkInDeep;
        OrnConfig::isDebugNetWorkInDeep = false;
    }
    void TearDown() override {
        OrnMessageBase::sMessageQueue.clear();
        OrnConfig::isDebugNetWorkInDeep = savedTrace;
    }
    bool savedTrace = false;
};

// Every write after create(0x1234): the header 00 12 34, then the encoded value.
TEST_F(MessageBufferTest, WritesProduceTheWireLayout) {
    struct Case {
        const char* name;
        std::function<void(OrnMessageBase&)> write;
        Bytes payload;
    };
    const Bytes data = {9, 8, 7};
    // Floats are scaled by 100 and cut toward zero: 1.5 becomes 150, or 0x96, and -1.239 becomes
    // -123, whose low byte is 0x85. String lengths count bytes, so U+00E9 counts as 2. A char
    // pointer converts to bool in preference to std::string, so the literal case pins which
    // overload is chosen.
    const Case cases[] = {
        {"int -2", [](OrnMessageBase& m) { m.writeInt(-2); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"uint", [](OrnMessageBase& m) { m.write(uint32_t{0xFFFFFFFF}); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"short", [](OrnMessageBase& m) { m.writeShort(0x0102); }, {1, 2}},
        {"ushort", [](OrnMessageBase& m) { m.write(uint16_t{0xFFFE}); }, {0xFF, 0xFE}},
        {"long", [](OrnMessageBase& m) { m.writeLong(-2); }, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}},
        {"ulong", [](OrnMessageBase& m) { m.write(uint64_t{1} << 63); }, {0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"float 1.5", [](OrnMessageBase& m) { m.writeFloat(1.5f); }, {0, 0, 0, 0x96}},
        {"float -1.239", [](OrnMessageBase& m) { m.write(-1.239f); }, {0xFF, 0xFF, 0xFF, 0x85}},
        {"empty string", [](OrnMessageBase& m) { m.writeString(""); }, {0, 0}},
        {"U+00E9", [](OrnMessageBase& m) { m.writeString("\xC3\xA9"); }, {0, 2, 0xC3, 0xA9}},
        {"literal is a string", [](OrnMessageBase& m) { m.write("ab"); }, {0, 2, 'a', 'b'}},
        {"byte", [](OrnMessageBase& m) { m.writeByte(0xAB); }, {0xAB}},
        {"char -1", [](OrnMessageBase& m) { m.writeChar(-1); }, {0xFF}},
        {"bool",
         [](OrnMessageBase& m) {
             m.writeBool(true);
             m.writeBool(false);
         },
         {1, 0}},
        {"first bytes", [&](OrnMessageBase& m) { m.writeBytes(data, 2); }, {9, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = OrnMessageBase::create(0x1234);
        c.write(*m);
        Bytes expected = {0x00, 0x12, 0x34};
        expected.insert(expected.end(), c.payload.begin(), c.payload.end());
        EXPECT_EQ(content(*m), expected);
        EXPECT_EQ(m->getLength(), static_cast<int32_t>(expected.size()));
        EXPECT_EQ(m->getMsgType(), 0x1234);
        EXPECT_FALSE(m->isZip);
    }
}

TEST_F(MessageBufferTest, ReadsDecodeTheWireLayout) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<Value(OrnByteStream&)> read;
        Value expected;
    };
    // Floats are divided by 100, so 0x7B, or 123, reads as 1.23. The plain string case stops
    // before its trailing 0xFF because the length is 2. The string cut short keeps its announced
    // length of 3 with zeros for the missing bytes; the expected value passes 3 explicitly, since
    // a bare literal would end at the first zero.
    const Case cases[] = {
        {"float", {0, 0, 0, 0x7B}, [](OrnByteStream& s) { return Value(s.readFloat()); }, Value(1.23f)},
        {"double is an unscaled long",
         {0, 0, 0, 0, 0, 0, 0, 0x0A},
         [](OrnByteStream& s) { return Value(s.readDouble()); },
         Value(10.0)},
        {"short", {0xFF, 0xFE}, [](OrnByteStream& s) { return Value(s.readShort()); }, Value(-2)},
        {"ushort", {0xFF, 0xFE}, [](OrnByteStream& s) { return Value(s.readUshort()); }, Value(0xFFFE)},
        {"int", {0x80, 0, 0, 1}, [](OrnByteStream& s) { return Value(s.readInt()); }, Value(INT32_MIN + 1)},
        {"uint", {0x80, 0, 0, 1}, [](OrnByteStream& s) { return Value(s.readUint()); }, Value(0x80000001u)},
        {"long",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         [](OrnByteStream& s) { return Value(s.readLong()); },
         Value(-1)},
        {"byte", {0xFE}, [](OrnByteStream& s) { return Value(s.readByte()); }, Value(0xFE)},
        {"char", {0xFE}, [](OrnByteStream& s) { return Value(s.readChar()); }, Value(-2)},
        {"bool: any non-zero", {0x02}, [](OrnByteStream& s) { return Value(s.readBool()); }, Value(true)},
        {"string", {0, 2, 0xC3, 0xA9, 0xFF}, [](OrnByteStream& s) { return Value(s.readString()); }, Value("\xC3\xA9")},
        {"past the end reads zeros", {1, 2}, [](OrnByteStream& s) { return Value(s.readInt()); }, Value(0x01020000)},
        {"string cut short",
         {0, 3, 'a'},
         [](OrnByteStream& s) { return Value(s.readString()); },
         Value(std::string("a\0\0", 3))},
        {"nothing left", {}, [](OrnByteStream& s) { return Value(s.readUlong()); }, Value(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrnByteStream s(c.bytes);
        EXPECT_EQ(c.read(s), c.expected);
    }
}

TEST_F(MessageBufferTest, ByteReadsPadAndFillTheCallersArray) {
    OrnByteStream s(Bytes{1, 2, 3});
    EXPECT_EQ(s.read(2), (Bytes{1, 2}));
    EXPECT_EQ(s.read(3), (Bytes{3, 0, 0}));
    s.rewind();
    // An array shorter than the count grows to it, while a longer one keeps its size and the bytes
    // after the count, here the last two sevens. The first read takes 1 and 2, which leaves 3 and
    // one zero of padding for the second.
    Bytes shorter = {7};
    s.read(shorter, 2);
    EXPECT_EQ(shorter, (Bytes{1, 2}));
    Bytes longer = {7, 7, 7, 7};
    s.read(longer, 2);
    EXPECT_EQ(longer, (Bytes{3, 0, 7, 7}));
    EXPECT_EQ(s.read(0), Bytes{});
}

TEST_F(MessageBufferTest, BadLengthsAndCountsAreClearErrors) {
    // As a signed 16-bit length, 0x8000 is -32768.
    OrnByteStream negativeString(Bytes{0x80, 0x00, 'a'});
    EXPECT_THROW(negativeString.readString(), std::runtime_error);
    OrnByteStream s(Bytes{1, 2, 3});
    EXPECT_THROW(s.read(-1), std::runtime_error);
    Bytes buff;
    EXPECT_THROW(s.read(buff, -5), std::runtime_error);
    // A count far past the content cannot make the read allocate it.
    EXPECT_THROW(s.read(INT32_MAX), std::runtime_error);
    // The largest count that is accepted: the three bytes of content plus kMaxReadPastEnd.
    EXPECT_EQ(s.read(3 + static_cast<int32_t>(OrnByteStream::kMaxReadPastEnd)).size(),
              3 + OrnByteStream::kMaxReadPastEnd);

    auto m = OrnMessageBase::create(1);
    EXPECT_THROW(m->writeString(std::string(OrnByteStream::kMaxStringBytes + 1, 'x')), std::runtime_error);
    m->writeString(std::string(OrnByteStream::kMaxStringBytes, 'x'));
    const Bytes two = {1, 2};
    EXPECT_THROW(m->writeBytes(two, 3), std::runtime_error);
    EXPECT_THROW(m->writeBytes(two, -1), std::runtime_error);

    // Two bytes cannot hold the three-byte header.
    OrnByteStream frame(Bytes{0, 0});
    EXPECT_THROW(OrnMessageBase::create(frame, 2), std::runtime_error);
    EXPECT_EQ(frame.position(), 0u);  // refused before reading
}

TEST_F(MessageBufferTest, InitFromAStreamKeepsOnlyThePayload) {
    OrnByteStream frame(Bytes{0x01, 0x00, 0x07, 0xAA, 0xBB, 0xCC});
    // The size of 5 covers the flag 01, the type 00 07 and the payload AA BB; CC stays behind as
    // the next byte to read from the frame.
    auto m = OrnMessageBase::create(frame, 5);
    EXPECT_TRUE(m->isZip);
    EXPECT_EQ(m->mMsgType, 7);
    EXPECT_EQ(m->readByte(), 0xAA);
    EXPECT_EQ(m->readByte(), 0xBB);
    EXPECT_EQ(m->readByte(), 0);  // the frame's next byte is not part of this message
    EXPECT_EQ(frame.readByte(), 0xCC);
    // Goes back to the first payload byte, not to a header.
    m->resetPosition();
    EXPECT_EQ(m->readShort(), static_cast<int16_t>(0xAABB));
}

// A pooled message keeps its storage, but a shorter message must not read the old bytes.
TEST_F(MessageBufferTest, PooledMessagesComeBackOldestFirstWithoutStaleContent) {
    // Three header bytes and eight ints of four bytes make 35 bytes of storage, all of it old
    // content when the message is used again below.
    auto big = OrnMessageBase::create(1);
    for (int i = 0; i < 8; ++i) big->writeInt(0x11111111);
    auto second = OrnMessageBase::create(2);
    OrnMessageBase::sMessageQueue.push_back(big);
    OrnMessageBase::sMessageQueue.push_back(second);

    OrnByteStream frame(Bytes{0, 0, 9, 0xAA});
    auto reused = OrnMessageBase::create(frame, 4);
    EXPECT_EQ(reused, big);
    EXPECT_EQ(OrnMessageBase::sMessageQueue.front(), second);
    EXPECT_EQ(reused->readByte(), 0xAA);
    // The frame brought a single payload byte, already read, so this int is all padding; stale
    // storage would show as 0x11111111.
    EXPECT_EQ(reused->readInt(), 0);
    EXPECT_GE(reused->getBuffer().size(), 35u);  // the storage itself is not shortened

    auto rebuilt = OrnMessageBase::create(5);
    EXPECT_EQ(rebuilt, second);
    EXPECT_EQ(content(*rebuilt), (Bytes{0, 0, 5}));
}

TEST_F(MessageBufferTest, ClearRestartsTheContentAtOffsetZero) {
    auto m = OrnMessageBase::create(0x0102);
    m->writeInt(5);
    // The header goes too: of the seven bytes written so far none is left, and the short stands
    // alone.
    m->clear();
    m->writeShort(0x0A0B);
    EXPECT_EQ(m->getLength(), 2);
    EXPECT_EQ(content(*m), (Bytes{0x0A, 0x0B}));
}

// A message that produces its own body in code(), seven bytes in all. The base constructor asks
// for a ConstructionKey, which make() supplies.
class PayloadMessage : public OrnMessageBase {
public:
    static std::shared_ptr<PayloadMessage> make() { return std::make_shared<PayloadMessage>(ConstructionKey{}); }
    explicit PayloadMessage(ConstructionKey key) : OrnMessageBase(key) {}
    bool code() override {
        writeInt(0x01020304);
        writeBytes(Bytes{5, 6, 7}, 3);
        return true;
    }
};

TEST_F(MessageBufferTest, PreCodeAndEndCodeFrameTheMessage) {
    auto m = PayloadMessage::make();
    m->mMsgType = 0x0203;
    m->isZip = true;
    m->writeString("discarded");
    OrnByteStream out;
    m->preCode(out);
    EXPECT_EQ(out.getLength(), 0);  // preCode writes nothing to the stream
    ASSERT_TRUE(m->endCode(out));
    // The length 0x000A counts flag, type and payload, 1 + 2 + 7 = 10, but not its own two bytes.
    // The message was started over: the earlier string is gone, and the flag goes out as 0
    // although isZip was set.
    EXPECT_EQ(content(out), (Bytes{0x00, 0x0A, 0x00, 0x02, 0x03, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(MessageBufferTest, EndCodeTracesTheFrameInDeepDebug) {
    test::LogCapture log;
    OrnConfig::isDebugNetWorkInDeep = true;
    auto m = OrnMessageBase::create(300);
    m->writeByte(200);
    OrnByteStream out;
    m->endCode(out);
    // Bytes are traced in decimal, each followed by a comma: the length 0,4, the flag 0, the type
    // 300 as 1,44 (256 + 44), then the payload 200.
    EXPECT_TRUE(log.contains("DebugNetWorkInDeep : send -> 300 --> 0,4,0,1,44,200,")) << log.lines().back().text;
}

TEST_F(MessageBufferTest, EndCodeRefusesWhatTwoLengthBytesCannotCarry) {
    auto m = OrnMessageBase::create(1);
    // 0x10000 is one more than two length bytes can hold, even before the header is added.
    // writeBytes still takes it; endCode refuses and leaves the stream empty.
    const Bytes block(0x10000, 0xEE);
    m->writeBytes(block, static_cast<int32_t>(block.size()));
    OrnByteStream out;
    EXPECT_FALSE(m->endCode(out));
    EXPECT_EQ(out.getLength(), 0);
}

// Framing a message into itself reads from the storage it grows.
TEST_F(MessageBufferTest, EndCodeIntoItselfKeepsTheBytes) {
    auto m = OrnMessageBase::create(0x0102);
    m->writeInt(0x0A0B0C0D);
    // The original seven bytes stay in front, followed by the length 7 and the same seven bytes
    // again, 16 in all. Appending can move the storage, so the source must not be read through a
    // pointer taken before it grew.
    ASSERT_TRUE(m->endCode(*m));
    EXPECT_EQ(content(*m), (Bytes{0, 1, 2, 0xA, 0xB, 0xC, 0xD, 0, 7, 0, 1, 2, 0xA, 0xB, 0xC, 0xD}));
}

}  // namespace
}  // namespace orn
