#include "assets/archive_fuzz_entry.h"

#include <filesystem>
#include <string>

#include <archive_entry.h>

#include <gtest/gtest.h>

#include "archive_tools.h"
#include "assets/archive_reader.h"
#include "temp_folder.h"

namespace orn {
namespace {

// Real archives, then every truncation and a few flipped bytes of them: the entry points
// must return without crashing or hanging.
TEST(ArchiveFuzzEntryTest, SurvivesValidTruncatedAndDamagedArchives) {
    test::TempFolder folder;
    test::writeFile(folder.at("in/a.txt"), test::randomBytes(3000, 1));
    test::writeFile(folder.at("in/b/c.txt"), "hello");
    ASSERT_TRUE(test::shell(folder.at("in"), "zip -q -r ../x.zip . && tar -czf ../x.tar.gz ."));
    for (auto [name, fuzz] : {std::pair{"x.zip", &fuzzZipEntries}, std::pair{"x.tar.gz", &fuzzTarGzEntries}}) {
        const auto entry = fuzz;  // a plain local: lambdas cannot capture structured bindings on every compiler
        std::string bytes = test::readFile(folder.at(name));
        auto run = [&](const std::string& b) {
            EXPECT_EQ(entry(reinterpret_cast<const uint8_t*>(b.data()), b.size()), 0);
        };
        run(bytes);
        run("");
        for (size_t n = 0; n < bytes.size(); n += 97) run(bytes.substr(0, n));
        for (size_t i = 0; i < bytes.size(); i += 131) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
            run(damaged);
        }
    }
}

// A tar.gz of a few hundred bytes may describe a sparse file of a tebibyte: its entry is read
// block by block, holes skipped, as the extraction writes it, so that only real hangs count.
TEST(ArchiveFuzzEntryTest, SparseTarEntryIsReadWithoutItsHoles) {
    test::TempFolder folder;
    constexpr int64_t hole = int64_t{1} << 40;
    ASSERT_TRUE(
        test::shell(folder.path().string(), "truncate -s 1T big && printf end >> big && tar -S -czf x.tar.gz big"));
    const std::string bytes = test::readFile(folder.at("x.tar.gz"));
    const std::span<const uint8_t> input(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

    ArchiveReader reader(ArchiveReader::Format::TarGz, input);
    archive_entry* entry = reader.next();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(archive_entry_size(entry), hole + 3);
    ArchiveReader::Block block;
    size_t handedOver = 0;
    std::string tail;
    while (reader.readBlock(block)) {
        handedOver += block.size;
        if (block.offset + static_cast<int64_t>(block.size) == hole + 3)
            tail.assign(static_cast<const char*>(block.data) + block.size - 3, 3);
    }
    EXPECT_LT(handedOver, size_t{1} << 20);
    EXPECT_EQ(tail, "end");
    EXPECT_EQ(fuzzTarGzEntries(input.data(), input.size()), 0);
}

}  // namespace
}  // namespace orn
