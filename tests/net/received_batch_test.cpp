// The batch that carries one receive's messages to the main thread, and the message views it
// hands out.

#include "net/received_batch.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "loopback_peer.h"

namespace orn::test {
namespace {

Bytes bytesOf(std::span<const uint8_t> span) { return Bytes(span.begin(), span.end()); }

TEST(ReceivedBatchTest, MessagesKeepTheirOrderAndBytesWithoutTheZipFlag) {
    OrnReceivedBatch batch;
    batch.add(Bytes{1, 0, 7, 0xAA, 0xBB});
    batch.add(Bytes{0});  // only the zip flag: an empty message
    batch.add(Bytes(2000, 5));
    EXPECT_THROW(batch.add(Bytes{}), std::runtime_error);
    ASSERT_EQ(batch.size(), 3u) << "a body without its zip flag adds nothing";
    EXPECT_EQ(bytesOf(batch.message(0).bytes()), (Bytes{0, 7, 0xAA, 0xBB}));
    EXPECT_EQ(batch.message(0).getLength(), 4);
    EXPECT_TRUE(batch.message(1).bytes().empty());
    EXPECT_EQ(bytesOf(batch.message(2).bytes()), Bytes(1999, 5));
    EXPECT_EQ(batch.message(0).bytes().data() + 4, batch.message(2).bytes().data())
        << "the messages lie back to back in one buffer";
}

TEST(ReceivedBatchTest, AReusedBatchHoldsOnlyItsNewMessages) {
    OrnReceivedBatch batch;
    batch.add(Bytes(3000, 1));
    batch.add(Bytes{0, 0, 1});
    batch.clear();
    EXPECT_TRUE(batch.empty());
    batch.add(Bytes{0, 0, 9, 3});
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(bytesOf(batch.message(0).bytes()), (Bytes{0, 9, 3}));
}

// A view is valid while its batch is; what a holder keeps beyond that is a copy.
TEST(ReceivedBatchTest, AMessageBufferIsACopyThatOutlivesTheBatchsReuse) {
    OrnReceivedBatch batch;
    batch.add(Bytes{0, 0, 1, 0x11});
    batch.add(Bytes{0, 0, 2, 0x22});
    const OrnMessageLuaString first = batch.message(0), second = batch.message(1);
    const std::vector<uint8_t>& kept = first.getBuffer();
    const std::vector<uint8_t>& keptToo = second.getBuffer();
    batch.clear();
    batch.add(Bytes{0, 0xEE, 0xEE, 0xEE});
    batch.add(Bytes{0, 0xDD, 0xDD, 0xDD});
    EXPECT_EQ(kept, (Bytes{0, 1, 0x11}));
    EXPECT_EQ(keptToo, (Bytes{0, 2, 0x22}));
}

}  // namespace
}  // namespace orn::test
