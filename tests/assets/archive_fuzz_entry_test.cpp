#include "assets/archive_fuzz_entry.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "archive_tools.h"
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
    for (auto [name, entry] : {std::pair{"x.zip", &fuzzZipEntries}, std::pair{"x.tar.gz", &fuzzTarGzEntries}}) {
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

}  // namespace
}  // namespace orn
