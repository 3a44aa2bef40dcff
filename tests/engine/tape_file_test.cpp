/*
 * Writes tapes of records, reads them back and checks that damaged ones are refused with a message
 * that gives the offset. A tape is a magic string, a two-byte version and then encoded records,
 * beginning with a session record and closing with an end record. Most cases build the bytes in
 * memory with tapeOf, alter them and hand them to parseTape, while the file tests go through
 * TapeWriter and readTapeFile.
 */
#include "engine/record/tape_file.h"

#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

namespace orn::engine::record {
namespace {

// Assembles the layout separately from TapeWriter, so the writer's file can be compared with it.
// The version is stored low byte first.
std::string tapeOf(const std::vector<Record>& records) {
    std::string bytes(kTapeMagic);
    bytes += static_cast<char>(kTapeVersion & 0xFF);
    bytes += static_cast<char>(kTapeVersion >> 8);
    for (const Record& r : records) bytes += encodeRecord(r);
    return bytes;
}

// Payloads holding zero bytes are given with their lengths, as a string built from the literal
// alone would stop at the first zero. The space after \xff also ends the hex escape, which would
// otherwise take in the b.
const std::vector<Record> kRun = {
    {Kind::Session, 0, "fps=30\n"},
    {Kind::Seed, 0, std::string("\x2a\0\0\0", 4)},
    {Kind::HttpResponse, 12, std::string("\0\xff body", 7)},
    {Kind::End, 40, ""},
};

TEST(TapeFileTest, WrittenRecordsReadBackAsTheyWere) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("tape_file_test_" + std::to_string(::getpid()));
    TapeWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path.string(), error)) << error;
    for (const Record& r : kRun) ASSERT_TRUE(writer.write(r)) << writer.error();
    ASSERT_TRUE(writer.close()) << writer.error();

    // The file is exactly the documented layout.
    EXPECT_EQ(std::filesystem::file_size(path), tapeOf(kRun).size());
    auto records = readTapeFile(path.string(), error);
    // Removed before the assertions on its contents, so a failed one leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(records) << error;
    ASSERT_EQ(records->size(), kRun.size());
    for (size_t i = 0; i < kRun.size(); ++i) {
        EXPECT_EQ((*records)[i].kind, kRun[i].kind);
        EXPECT_EQ((*records)[i].frame, kRun[i].frame);
        EXPECT_EQ((*records)[i].payload, kRun[i].payload);
    }
}

// Every fault is refused with the offset where it lies.
TEST(TapeFileTest, DamagedTruncatedAndForeignTapesAreRefusedNamingTheOffset) {
    const std::string good = tapeOf(kRun);
    // Offset of the second record, the one most cases damage. It follows the header and the
    // session record.
    const size_t seedAt = kTapeHeaderSize + encodeRecord(kRun[0]).size();
    const size_t endAt = good.size() - encodeRecord(kRun[3]).size();
    // The XOR changes one bit, so the byte is sure to differ from the original.
    auto flipped = [&](size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
        return bytes;
    };
    // Overwrites the length that opens the seed record, low byte first, and leaves everything else
    // as it was.
    auto withLength = [&](uint32_t length) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[seedAt + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        return bytes;
    };
    std::string version2 = good;
    // The low byte of the version comes right after the eight bytes of magic.
    version2[8] = 2;
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;
    };
    // Each expected text is searched for within the message and need not be all of it. The two
    // length cases differ on purpose: one is over kMaxPayload and counts as damage, while 1000 is
    // allowed but runs past the end of the file and counts as truncation.
    const Case cases[] = {
        {"empty", "", "not a recorded run (no ORNTAPE header at offset 0)"},
        {"foreign", "GIF89a" + good.substr(6), "not a recorded run"},
        {"a later version", version2, "tape version 2 at offset 8: this orn reads version 1"},
        {"a payload byte flipped", flipped(seedAt + 9),
         "damaged record at offset " + std::to_string(seedAt) + ": its checksum does not match"},
        {"a frame byte flipped", flipped(seedAt + 5), "damaged record at offset " + std::to_string(seedAt)},
        {"a length beyond the bound", withLength(kMaxPayload + 1),
         "damaged record at offset " + std::to_string(seedAt) + ": a length of"},
        {"a length beyond the file", withLength(1000), "truncated record at offset " + std::to_string(seedAt)},
        {"cut inside a record", good.substr(0, seedAt + 6),
         "truncated record at offset " + std::to_string(seedAt) + ": 6 bytes left"},
        {"cut before the end record", good.substr(0, endAt),
         "truncated tape at offset " + std::to_string(endAt) + ": the recording ends without its end record"},
        {"no session header", tapeOf({kRun[1], kRun[3]}), "must begin with its session header"},
        {"a record after the end", good + encodeRecord(kRun[1]),
         "damaged tape at offset " + std::to_string(good.size()) + ": a record follows the end record"},
    };
    std::string goodError;
    // The unaltered tape has to parse first, otherwise the refusals below would prove nothing
    // about the alterations.
    ASSERT_TRUE(parseTape(good, goodError)) << goodError;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(parseTape(c.bytes, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// Every cut and every flipped byte of a tape is refused or read back whole, never more.
TEST(TapeFileTest, NoCutOrFlippedByteIsReadAsSomethingElse) {
    const std::string good = tapeOf(kRun);
    for (size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x01);
        std::string error;
        EXPECT_FALSE(parseTape(flipped, error)) << "flipped at " << at;
        // Cuts that fall exactly between two records leave only whole records, and are refused
        // because the end record is gone. A cut at 0 is the empty tape.
        EXPECT_FALSE(parseTape(good.substr(0, at), error)) << "cut at " << at;
        // No result is checked here, so this line fails only by crashing or throwing.
        fuzzTapeFile(reinterpret_cast<const uint8_t*>(flipped.data()), flipped.size());
    }
}

TEST(TapeFileTest, TheWriterRefusesARecordPastTheBoundAndEverythingAfterIt) {
    const auto path = std::filesystem::temp_directory_path() / ("tape_bound_test_" + std::to_string(::getpid()));
    TapeWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path.string(), error)) << error;
    EXPECT_TRUE(writer.write(kRun[0]));
    EXPECT_FALSE(writer.write({Kind::HttpResponse, 1, std::string(kMaxPayload + 1, 'x')}));
    // The number is kMaxPayload + 1, which puts the bound at 67112960 bytes, or 64 MiB plus 4096.
    // It is written out, so changing the bound means changing this text.
    EXPECT_NE(writer.error().find("HTTP response of 67112961 bytes is larger than a record may be"), std::string::npos)
        << writer.error();
    // This record is small and valid, but the earlier failure sticks: later writes and the close
    // report failure too.
    EXPECT_FALSE(writer.write(kRun[3]));
    EXPECT_FALSE(writer.close());
    std::filesystem::remove(path);

    // The same writer can be asked to open again after a failure. The reason comes back through
    // the error argument.
    EXPECT_FALSE(writer.open("/nonexistent-folder/run.tape", error));
    EXPECT_NE(error.find("cannot write /nonexistent-folder/run.tape"), std::string::npos) << error;
}

TEST(TapeFileTest, TheChecksumIsTheStandardCrc32) {
    // The well-known check value of CRC-32 for these nine digits.
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
}

}  // namespace
}  // namespace orn::engine::record
