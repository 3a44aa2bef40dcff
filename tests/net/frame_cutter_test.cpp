// The frame cutter fed bytes directly: how receives of any shape become frames.

#include "net/frame_cutter.h"

#include <functional>

#include <gtest/gtest.h>

#include "loopback_peer.h"

namespace orn::test {
namespace {

// What a run of receives produced. When ok is false, frames still holds those delivered before the
// cut stopped, and error says why.
struct Cut {
    std::vector<Bytes> frames;
    std::string error;
    bool ok = true;
};

// Feeds `chunks` one receive at a time; each handler reads `readAtMost` bytes of its frame
// (all of it when negative) and then tries to read past it.
Cut cut(const std::vector<Bytes>& chunks, int width, int readAtMost = -1, int32_t maxFrame = 1 << 24) {
    // One cutter serves all the chunks, since it has to keep an unfinished frame from one receive
    // to the next.
    OrnFrameCutter cutter;
    OrnFrameCutter::Settings settings{width, maxFrame};
    Cut result;
    for (const auto& chunk : chunks) {
        result.ok = cutter.receive(
            chunk, settings,
            [&](IOrnReadStream& body, int32_t size) {
                int32_t n = readAtMost < 0 ? size : std::min(size, readAtMost);
                result.frames.push_back(body.read(n));
                // Reading on past a fully read body must give 0, not bytes of the following frame.
                // With a limited read the next bytes could still belong to this body, so the check
                // is skipped.
                if (readAtMost < 0) {
                    EXPECT_EQ(body.readInt(), 0) << "a handler must not see the next frame";
                }
            },
            result.error);
        // A refused length ends the run; later chunks are not fed.
        if (!result.ok) break;
    }
    return result;
}

// Lets the tests write bytes as plain ints; each is narrowed to its low eight bits.
Bytes bytes(std::initializer_list<int> list) {
    Bytes out;
    for (int b : list) out.push_back(uint8_t(b));
    return out;
}

TEST(FrameCutterTest, ReceivesOfEveryShapeGiveTheSameFrames) {
    const Bytes a = bytes({0, 0, 1, 0xAA}), b = bytes({0, 0, 2, 0xBB, 0xCC, 0xDD});
    for (int width : {2, 4}) {
        // With width 4 the wire is 8 + 10 = 18 bytes, with width 2 it is 6 + 8 = 14. The split
        // inside a prefix therefore falls after 3 bytes or after 1.
        const Bytes wire = concat(frame(a, width), frame(b, width));
        std::vector<Bytes> trickle;
        for (uint8_t byte : wire) trickle.push_back({byte});
        struct Case {
            const char* name;
            std::vector<Bytes> chunks;
        } cases[] = {
            {"both in one receive", {wire}},
            {"split inside the second body", {Bytes(wire.begin(), wire.end() - 2), Bytes(wire.end() - 2, wire.end())}},
            {"split inside a prefix",
             {Bytes(wire.begin(), wire.begin() + width - 1), Bytes(wire.begin() + width - 1, wire.end())}},
            {"one byte at a time", trickle},
        };
        for (const auto& c : cases) {
            Cut result = cut(c.chunks, width);
            SCOPED_TRACE(std::string(c.name) + ", width " + std::to_string(width));
            EXPECT_TRUE(result.ok) << result.error;
            ASSERT_EQ(result.frames.size(), 2u);
            EXPECT_EQ(result.frames[0], a);
            EXPECT_EQ(result.frames[1], b);
        }
    }
}

// Both ways of taking frames (a stream over the body, the body's bytes in place) over the
// same wire split into two receives at every byte position.
TEST(FrameCutterTest, ASplitAtEveryBytePositionGivesTheSameFrames) {
    // The empty body makes two prefixes adjoin, and the 300-byte one needs both low bytes of its
    // length (0x012C), so a split can fall between two bytes that both matter.
    const std::vector<Bytes> bodies = {bytes({0, 0, 1, 0xAA, 0xAB}), {}, bytes({0, 0, 2}), Bytes(300, 0x77)};
    struct Taker {
        const char* name;
        std::function<bool(OrnFrameCutter&, const Bytes&, const OrnFrameCutter::Settings&, std::vector<Bytes>&,
                           std::string&)>
            receive;
    } takers[] = {
        {"stream",
         [](OrnFrameCutter& cutter, const Bytes& chunk, const OrnFrameCutter::Settings& settings,
            std::vector<Bytes>& frames, std::string& error) {
             return cutter.receive(
                 chunk, settings, [&](IOrnReadStream& body, int32_t size) { frames.push_back(body.read(size)); },
                 error);
         }},
        {"bytes in place",
         [](OrnFrameCutter& cutter, const Bytes& chunk, const OrnFrameCutter::Settings& settings,
            std::vector<Bytes>& frames, std::string& error) {
             // The span does not own its bytes, so they are copied while the handler runs.
             return cutter.receiveBodies(
                 chunk, settings, [&](std::span<const uint8_t> body) { frames.emplace_back(body.begin(), body.end()); },
                 error);
         }},
    };
    for (int width : {2, 4}) {
        Bytes wire;
        for (const Bytes& body : bodies) wire = concat(wire, frame(body, width));
        for (const Taker& taker : takers) {
            // Both ends are included: at 0 the first receive is empty, and at wire.size() the
            // second is, and an empty receive must succeed too.
            for (size_t at = 0; at <= wire.size(); ++at) {
                SCOPED_TRACE(std::string(taker.name) + ", width " + std::to_string(width) + ", split at " +
                             std::to_string(at));
                // A fresh cutter for each position, so nothing left from one split can help or
                // spoil the next.
                OrnFrameCutter cutter;
                std::vector<Bytes> frames;
                std::string error;
                ASSERT_TRUE(
                    taker.receive(cutter, Bytes(wire.begin(), wire.begin() + ptrdiff_t(at)), {width}, frames, error));
                ASSERT_TRUE(
                    taker.receive(cutter, Bytes(wire.begin() + ptrdiff_t(at), wire.end()), {width}, frames, error));
                EXPECT_EQ(frames, bodies);
                // Equal frames are not enough: leftover bytes would be taken for the start of the
                // next prefix.
                EXPECT_EQ(cutter.pendingBytes(), 0u);
            }
        }
    }
}

TEST(FrameCutterTest, APartialFrameMovesOnlyWhenFramesBeforeItWereCut) {
    OrnFrameCutter cutter;
    std::string error;
    int frames = 0;
    auto count = [&](IOrnReadStream&, int32_t) { ++frames; };
    const Bytes first = frame(bytes({0, 0, 1})), wire = frame(bytes({0, 0, 9, 1, 2, 3}));
    // The first receive holds a whole 7-byte frame and 3 bytes of the 10-byte second one. The
    // first is cut, so the remainder moves and the index becomes 1.
    ASSERT_TRUE(cutter.receive(concat(first, Bytes(wire.begin(), wire.begin() + 3)), {}, count, error));
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(cutter.pendingBytes(), 3u) << "3 bytes of a prefix wait";
    EXPECT_EQ(cutter.currentIndex(), 1) << "moved to the start of the other accumulator";
    // Six more bytes make 9 of 10. No frame is completed, so the bytes stay where they are and the
    // index does not change.
    ASSERT_TRUE(cutter.receive(Bytes(wire.begin() + 3, wire.end() - 1), {}, count, error));
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(cutter.pendingBytes(), wire.size() - 1);
    EXPECT_EQ(cutter.currentIndex(), 1) << "nothing cut, nothing moved";
    ASSERT_TRUE(cutter.receive(Bytes(wire.end() - 1, wire.end()), {}, count, error));
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(cutter.pendingBytes(), 0u);
}

TEST(FrameCutterTest, AHandlerThatReadsLittleLeavesFramingIntact) {
    // Each handler reads one byte, leaving 5 and 3 unread. The next frame must start where the
    // prefix puts it, not where the handler stopped, so the second result is the first byte of its
    // own body.
    Cut result = cut({concat(frame(bytes({0, 0, 1, 5, 6, 7})), frame(bytes({0, 0, 2, 8})))}, 4, 1);
    ASSERT_EQ(result.frames.size(), 2u);
    EXPECT_EQ(result.frames[1], bytes({0}));
}

TEST(FrameCutterTest, TheShortPrefixCarriesA65535ByteBody) {
    Bytes body(65535, 0x5A);
    Cut result = cut({frame(body, 2)}, 2);
    ASSERT_EQ(result.frames.size(), 1u);
    EXPECT_EQ(result.frames[0].size(), 65535u);
    // 65535 is the largest length two bytes can hold. The leading 0xFF sets the top bit, so a
    // prefix read as a signed 16-bit number would come out as -1.
    EXPECT_EQ(frame(body, 2)[0], 0xFF);
}

TEST(FrameCutterTest, AnEmptyBodyIsAFrameOfSizeZero) {
    // An empty body still reaches the handler, with size 0, instead of being skipped. The read
    // past it inside cut must also give 0 and leave the bytes of the second frame alone.
    Cut result = cut({concat(frame({}), frame(bytes({0, 0, 3})))}, 4);
    ASSERT_EQ(result.frames.size(), 2u);
    EXPECT_TRUE(result.frames[0].empty());
}

TEST(FrameCutterTest, NegativeAndOversizeLengthsStopTheCut) {
    // The third argument of frame puts a false length in the prefix, and no body follows. The
    // refusal therefore has to come from the prefix alone; a cutter that waited for the announced
    // bytes would return without an error. The last row shows that a lowered maximum applies to
    // the short prefix too, as 300 is over 256.
    struct Case {
        const char* name;
        Bytes wire;
        int width;
        int32_t maxFrame;
        const char* says;
    } cases[] = {
        {"sign bit set", concat(frame(bytes({0, 0, 1})), frame({}, 4, -5)), 4, 1 << 24, "negative"},
        {"above the maximum", concat(frame(bytes({0, 0, 1})), frame({}, 4, 1 << 30)), 4, 1 << 24, "exceeds"},
        {"above a lowered maximum, short prefix", concat(frame(bytes({0, 0, 1}), 2), frame({}, 2, 300)), 2, 256,
         "exceeds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cut result = cut({c.wire}, c.width, -1, c.maxFrame);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        // The good frame arrives in the same receive as the bad prefix, so a failed receive may
        // already have called its handler.
        EXPECT_EQ(result.frames.size(), 1u) << "the frame before the bad prefix is delivered";
    }
}

}  // namespace
}  // namespace orn::test
