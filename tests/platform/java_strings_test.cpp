#include "platform/java_strings.h"

#include <gtest/gtest.h>

namespace orn::platform {
namespace {

TEST(JavaStrings, RoundTripsEveryPlane) {
    for (std::string text : {"", "ascii", "角色名", "勇者🐉", "\xF0\x9F\x98\x80 x \xF4\x8F\xBF\xBF"}) {
        std::u16string units = utf8ToUtf16(text);
        EXPECT_EQ(utf16ToUtf8(units), text);
    }
    EXPECT_EQ(utf8ToUtf16("🐉"), (std::u16string{char16_t(0xD83D), char16_t(0xDC09)})) << "a surrogate pair, not CESU";
}

TEST(JavaStrings, MalformedInputBecomesReplacement) {
    struct Case {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"a\xff", u"a\uFFFD"},
        // One replacement for each malformed sequence.
        {"\xC0\xAFz", u"\uFFFDz"},        // an overlong '/'
        {"\xED\xA0\x80", u"\uFFFD"},      // an encoded surrogate
        {"\xE4\xBD", u"\uFFFD"},          // cut short at the end
        {"\xE4z", u"\uFFFDz"},            // cut short by a plain character
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // beyond U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.in), c.out) << c.in.size();
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xD800), u'x'}), "\xEF\xBF\xBDx") << "a lone high surrogate";
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace orn::platform
