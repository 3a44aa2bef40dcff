/*
 * Checks that escaping and unescaping form values undo each other over a table of pairs, and that
 * malformed percent sequences pass through unchanged.
 */
#include "engine/url_escape.h"

#include <gtest/gtest.h>

namespace orn::engine {
namespace {

TEST(UrlEscape, EscapesFormValuesAndReadsThemBack) {
    // Multi-byte UTF-8 is escaped byte by byte. The explicit length of 8 keeps the text after the
    // embedded NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain-text_1.2~", "plain-text_1.2~"},
        {"a b", "a+b"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"100%", "100%25"},
        {"\xC3\xBC\xE4\xB8\xAD", "%C3%BC%E4%B8%AD"},
        {std::string("nul\0byte", 8), "nul%00byte"},
    };
    for (const auto& [plain, escaped] : cases) {
        EXPECT_EQ(escapeURL(plain), escaped) << plain;
        EXPECT_EQ(unEscapeURL(escaped), plain) << escaped;
    }
    EXPECT_EQ(unEscapeURL("%7e%7E"), "~~") << "either case of hex digits";
    EXPECT_EQ(unEscapeURL("50% off %4"), "50% off %4") << "a stray percent stays";
    EXPECT_EQ(unEscapeURL("%zz%"), "%zz%");
}

}  // namespace
}  // namespace orn::engine
