/*
 * Tests text from the bottom up: glyph widths, line breaking, how a label fits its text to a box
 * in the different overflow modes, and which string it shows in the end. Box sizes are worked out
 * from measured text, so the expected line breaks do not depend on fixed pixel counts.
 * FontMetrics::shared() is one object used throughout, which is why a refused font path must leave
 * the loaded font in place.
 */
#include <cmath>
#include <string>
#include <vector>

#include "ui/font_metrics.h"
#include "ui/ui_label.h"
#include "ui/ui_tools.h"
#include "ui_fixture.h"

namespace orn::ui::testing {
namespace {

TEST(FontMetrics, MeasuresRealGlyphs) {
    FontMetrics& font = FontMetrics::shared();
    ASSERT_TRUE(font.loaded()) << "the packaged UI font is missing";
    EXPECT_GT(font.advance(U'W', 20), font.advance(U'i', 20));  // proportional, not fixed width
    EXPECT_NEAR(font.advance(U'中', 20), 20, 2);                // an ideograph is about a square
    // Twice the size gives about twice the advance; the tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(font.advance(U'W', 40), 2 * font.advance(U'W', 20), 1);
    EXPECT_GT(font.lineHeight(20), 20);
    EXPECT_FALSE(font.setFontPath("/no/such/font.ttf"));
    EXPECT_TRUE(font.loaded());  // the last good font stays
}

TEST(WrapText, BreaksAtSpacesWhereItCanAndBetweenCharactersWhereItMust) {
    FontMetrics& font = FontMetrics::shared();
    const float word = font.measure(U"hello", 20, 0);
    auto wrapped = [&](std::u32string_view text, float width) {
        std::vector<std::string> lines;
        for (const auto& line : wrapText(text, 20, 0, width)) lines.push_back(encodeUtf8(line.text));
        return lines;
    };
    // One and a half words of room cannot hold a second word, so the line breaks at the space, and
    // that space appears on neither line.
    EXPECT_EQ(wrapped(U"hello hello hello", word * 1.5f), (std::vector<std::string>{"hello", "hello", "hello"}));
    // A width of 0 means no limit, though a line break in the text still splits it.
    EXPECT_EQ(wrapped(U"hello hello", 0), (std::vector<std::string>{"hello hello"}));
    EXPECT_EQ(wrapped(U"a\nb", 0), (std::vector<std::string>{"a", "b"}));
    const float twoIdeographs = font.measure(U"中文", 20, 0);
    // There are no spaces to break at, so the split falls between characters. The extra 1 keeps
    // rounding from pushing the second ideograph onto the next line.
    EXPECT_EQ(wrapped(U"中文中文中", twoIdeographs + 1), (std::vector<std::string>{"中文", "中文", "中"}));
}

class LabelTest : public UITest {
protected:
    std::shared_ptr<UILabel> label(const std::string& text, Overflow overflow, int width, int height) {
        auto l = widget<UILabel>("label");
        l->setText(text);
        l->setFontSize(20);
        l->setOverflowMethod(overflow);
        l->SetDimensions(width, height);
        return l;
    }
    float lineHeight() const { return FontMetrics::shared().lineHeight(20); }
};

TEST_F(LabelTest, OverflowModesFitTheTextTheirOwnWay) {
    const std::string text = "one two three four five six";
    // The cast drops the fraction, so the added 2, and the 1 below, make sure that "one two" and
    // two full lines still fit.
    const int width = static_cast<int>(FontMetrics::shared().measure(U"one two", 20, 0)) + 2;
    const int twoLines = static_cast<int>(2 * lineHeight()) + 1;

    auto clamp = label(text, Overflow::ClampContent, width, twoLines);
    // Clamping keeps the font size and drops the lines that do not fit, here from "four" on.
    EXPECT_EQ(clamp->lines(), (std::vector<std::string>{"one two", "three"}));

    auto resizeHeight = label(text, Overflow::ResizeHeight, width, 10);
    step();
    // The given height of 10 is less than one line, but this mode keeps the width and grows
    // downwards, so no line is lost.
    EXPECT_GE(resizeHeight->lines().size(), 4u);
    EXPECT_EQ(resizeHeight->height(), static_cast<int>(std::ceil(resizeHeight->printedSize().y)));

    auto free = label(text, Overflow::ResizeFreely, 10, 10);
    step();
    // Both given sizes are replaced, and without a width limit the text stays on one line.
    EXPECT_EQ(free->lines(), std::vector<std::string>{text});
    EXPECT_EQ(free->width(), static_cast<int>(std::ceil(FontMetrics::shared().measure(decodeUtf8(text), 20, 0))));

    auto shrink = label(text, Overflow::ShrinkContent, width, twoLines);
    // The opposite of clamping: the text stays and the font size gives way until it fits both
    // ways.
    EXPECT_LT(shrink->finalFontSize(), 20);
    EXPECT_LE(shrink->printedSize().y, twoLines);
    EXPECT_LE(shrink->printedSize().x, width);
}

TEST_F(LabelTest, MaxLinesCapsTheLayout) {
    auto l = label("a\nb\nc", Overflow::ResizeFreely, 100, 100);
    // The cap holds even in a mode that would grow to take the third line.
    l->maxLineCount = 2;
    EXPECT_EQ(l->lines(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(LabelTest, AFixedTextReplacesTheRawTextOnlyWhenItNamesOne) {
    // Entry 7 exists but is empty, which counts as having no entry, so its label goes on showing
    // the raw text.
    UITools::uiFixString = {{1024, "登录"}, {7, ""}};
    struct Case {
        const char* raw;
        const char* shown;
    };
    // A lookup needs both the opening and the closing marker; "$%1024$" lacks the last % and stays
    // as it is. What is left after removing the $ and % signs must be a number, so "$%$1%0%2$4%$"
    // becomes 1024 and finds its entry.
    const Case cases[] = {
        {"$%1024%$", "登录"},     {"$%1025%$", "$%1025%$"},  // no such entry
        {"$%7%$", "$%7%$"},       {"$%12a%$", "$%12a%$"},    // empty entry; not a number
        {"1024", "1024"},         {"$%1024$", "$%1024$"},    // no markers
        {"$%$1%0%2$4%$", "登录"},                            // every $ and % removed
    };
    auto l = widget<UILabel>("label");
    for (const Case& c : cases) {
        l->setText(c.raw);
        EXPECT_EQ(l->shownText(), c.shown) << c.raw;
        EXPECT_EQ(l->text(), c.raw);  // the property keeps the raw value
    }
    UITools::uiFixString[1024] = "Sign in";
    l->setText("$%1024%$");
    l->setOverflowMethod(Overflow::ResizeFreely);
    EXPECT_EQ(l->processedText(), "Sign in");
}

// The strings are UTF-8 but are counted as UTF-16: the two ideographs take six bytes and two
// units, and the emoji lies above U+FFFF and needs a surrogate pair. A missing string counts as 0.
TEST(UIToolsText, StringLengthCountsSixteenBitUnits) {
    EXPECT_EQ(UITools::GetStringLength(std::nullopt), 0);
    EXPECT_EQ(UITools::GetStringLength(std::string("abc")), 3);
    EXPECT_EQ(UITools::GetStringLength(std::string("中文")), 2);
    EXPECT_EQ(UITools::GetStringLength(std::string("😀")), 2);
}

}  // namespace
}  // namespace orn::ui::testing
