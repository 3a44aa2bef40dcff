/*
 * Checks where a label's text ends up: what lies under a point, where keys take the caret, and
 * which vertices and colours effects, gradients, selections and fonts produce. Expected positions
 * are measured with FontMetrics at the labels' font size, so they need no fixed pixel widths. The
 * labels hang from their top-left corner, so x grows rightwards from 0 and lines go down into
 * negative y. Character indices count the printed text, without markup, and a line break takes up
 * one index.
 */
#include <optional>
#include <string>

#include "engine/render/material.h"
#include "ui/font_metrics.h"
#include "ui/ui_draw_call.h"
#include "ui/ui_font.h"
#include "ui/ui_label.h"
#include "ui_fixture.h"

namespace orn::ui::testing {
namespace {

// Labels at 20 pixels with the packaged font, their top-left corner at their position, sized to their text.
class LabelDrawingTest : public UITest {
protected:
    std::shared_ptr<UILabel> label(const std::string& text, const std::string& name = "Text") {
        auto l = widget<UILabel>(name);
        l->setFontSize(20);
        l->setRawPivot(Pivot::TopLeft);
        l->setOverflowMethod(Overflow::ResizeFreely);
        l->setText(text);
        // The resizing label takes on the size of its text during a step, so the tests that read
        // its size or points get settled values.
        step();
        return l;
    }
    static float measure(std::u32string_view text) { return FontMetrics::shared().measure(text, 20, 0); }
    static float lineHeight() { return FontMetrics::shared().lineHeight(20); }
};

struct LookUpCase {
    const char* what;
    std::u32string before;  // the point is in the middle of the character after this text
    int line;               // and of this line
    int precise;            // -1: none under it
    std::optional<std::string> word, url;
};

TEST_F(LabelDrawingTest, CharactersWordsAndLinksAtAPoint) {
    auto l = label("[url=https://help.example/start]Help me[/url] [FF8000]now[-]\n查看中文");
    ASSERT_EQ(l->printedText(), "Help me now\n查看中文");
    // "Help me now" fills indices 0 to 10 and the line break is 11, so the second line starts at
    // 12 and the character after its first two is 14. A space can belong to a link but not to a
    // word, and an unbroken run of ideographs counts as one word.
    const LookUpCase cases[] = {
        {"in a link", U"He", 0, 2, "Help", "https://help.example/start"},
        {"the link's space", U"Help", 0, 4, std::nullopt, "https://help.example/start"},
        {"after the link", U"Help me n", 0, 9, "now", std::nullopt},
        {"second line", U"查看", 1, 14, "查看中文", std::nullopt},
    };
    for (const LookUpCase& c : cases) {
        const std::u32string line = c.line == 0 ? U"Help me now" : U"查看中文";
        const char32_t at = line[c.before.size()];
        const glm::vec2 point{measure(c.before) + FontMetrics::shared().advance(at, 20) / 2,
                              -(c.line + 0.5f) * lineHeight()};
        EXPECT_EQ(l->GetCharacterIndexAtPosition(point, true), c.precise) << c.what;
        EXPECT_EQ(l->GetWordAtPosition(point), c.word) << c.what;
        EXPECT_EQ(l->GetUrlAtPosition(point), c.url) << c.what;
    }
    // Beyond the text nothing is under the point, and the nearest caret place is the line's end.
    const glm::vec2 right{measure(U"Help me now") + 30, -0.5f * lineHeight()};
    // A precise query wants a character under the point and gives -1 without one. The other kind
    // gives a caret place, so 11, just after the last character of the line, is a valid answer.
    EXPECT_EQ(l->GetCharacterIndexAtPosition(right, true), -1);
    EXPECT_EQ(l->GetCharacterIndexAtPosition(right, false), 11);
    EXPECT_EQ(l->GetCharacterIndexAtPosition({-5, -5 * lineHeight()}, false), 12);  // below: the last line
    // Index 6 is the "e" of "me", the last character of the link; 7 is the space after the closing
    // tag. An index past the end, such as 99, gives no value.
    EXPECT_EQ(l->GetUrlAtCharacterIndex(6), "https://help.example/start");
    EXPECT_EQ(l->GetUrlAtCharacterIndex(7), std::nullopt);
    EXPECT_EQ(l->GetWordAtCharacterIndex(99), std::nullopt);

    l->supportEncoding = false;  // markup is text then
    EXPECT_EQ(l->printedText(), "[url=https://help.example/start]Help me[/url] [FF8000]now[-]\n查看中文");
    // The same index now falls inside the tag's own characters, and no link exists.
    EXPECT_EQ(l->GetUrlAtCharacterIndex(6), std::nullopt);
}

TEST_F(LabelDrawingTest, KeysMoveTheCaretAcrossLines) {
    auto l = label("one two\nthree");
    using engine::KeyCode;
    // Caret places run from 0 to 13: the break is at 7 and "three" starts at 8. Left at the start
    // and right at the end stay put. Up from 9, one character into "three", lands at 1, one
    // character into "one"; up on the first line goes to 0. A key that moves nothing returns the
    // index it was given.
    const struct {
        int from;
        KeyCode key;
        int to;
    } moves[] = {{0, KeyCode::LeftArrow, 0},    {3, KeyCode::RightArrow, 4},
                 {13, KeyCode::RightArrow, 13}, {10, KeyCode::Home, 8},
                 {8, KeyCode::End, 13},         {0, KeyCode::DownArrow, 8},
                 {13, KeyCode::DownArrow, 13},  {2, KeyCode::UpArrow, 0},
                 {9, KeyCode::UpArrow, 1},      {5, KeyCode::A, 5}};
    for (const auto& m : moves) EXPECT_EQ(l->GetCharacterIndex(m.from, m.key), m.to) << m.from << " " << int(m.key);
}

TEST_F(LabelDrawingTest, EffectsWidenThePrintedSizeAndCopyTheGlyphs) {
    // With a distance of (2, -3) a shadow adds its size once, 2 and 3, while an outline reaches
    // out on both sides and adds 4 and 6. The copies include the text itself: 1 + 1 for a shadow,
    // 4 + 1 and 8 + 1 for the outlines.
    const struct {
        TextEffect effect;
        glm::vec2 extra;
        int copies;
    } effects[] = {{TextEffect::None, {0, 0}, 1},
                   {TextEffect::Shadow, {2, 3}, 2},
                   {TextEffect::Outline, {4, 6}, 5},
                   {TextEffect::Outline8, {4, 6}, 9}};
    auto l = label("Hi A");
    const glm::vec2 plain = l->printedSize();
    EXPECT_NEAR(plain.x, measure(U"Hi A"), 0.01);
    for (const auto& e : effects) {
        l->effectStyle = e.effect;
        l->effectDistance = {2, -3};
        l->effectColor = {0, 0, 0, 1};
        step();
        EXPECT_EQ(l->printedSize(), plain + e.extra) << int(e.effect);
        EXPECT_EQ(l->width(), static_cast<int>(std::ceil(plain.x + e.extra.x))) << int(e.effect);
        const UIGeometry g = l->geometry();
        ASSERT_EQ(g.vertexCount(), 3 * 4 * e.copies) << int(e.effect);  // three glyphs: the space draws nothing
        // The effect's copies come first in the buffer and the text itself last, so the front
        // colour is the effect's black and the back one the label's white.
        EXPECT_EQ(g.cols.front(), e.copies == 1 ? glm::vec4(1) : glm::vec4(0, 0, 0, 1)) << int(e.effect);
        EXPECT_EQ(g.cols.back(), glm::vec4(1)) << int(e.effect);
    }
    // A shrinking label keeps its text and the effect within the box.
    l->setOverflowMethod(Overflow::ShrinkContent);
    // The style is still Outline8 from the last pass, which needs 4 more across than the plain
    // text. The box is no wider than that text, so size 20 cannot fit and the font has to shrink.
    l->SetDimensions(static_cast<int>(plain.x), static_cast<int>(lineHeight() + 7));  // one line and the outline
    EXPECT_LT(l->finalFontSize(), 20);
    EXPECT_LE(l->printedSize().x, l->width());
    EXPECT_LE(l->printedSize().y, l->height());
}

TEST_F(LabelDrawingTest, GradientsAndColourCodesColourTheGlyphs) {
    auto l = label("[FF0000]R[-]G");
    l->applyGradient = true;
    l->gradientTop = {1, 1, 1, 1};
    l->gradientBottom = {0.5f, 0.5f, 0.5f, 1};
    const UIGeometry g = l->geometry();
    ASSERT_EQ(g.vertexCount(), 8);
    // Quads go bottom left, top left, top right, bottom right.
    EXPECT_EQ(g.cols[0], glm::vec4(0.5f, 0, 0, 1));
    EXPECT_EQ(g.cols[1], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(g.cols[4], glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(g.cols[5], glm::vec4(1, 1, 1, 1));
    EXPECT_NEAR(g.verts[2].x, measure(U"R"), 0.01);
}

TEST_F(LabelDrawingTest, TheCaretAndHighlightSitOnTheCharacters) {
    auto l = label("Hello");
    UIGeometry caret, highlight;
    // The selection from 1 to 3 covers "el": it starts after "H" and ends after "Hel", and the
    // caret stands at its second end.
    l->PrintOverlay(1, 3, &caret, &highlight, {1, 1, 1, 1}, {0, 0, 1, 0.5f});
    ASSERT_EQ(caret.vertexCount(), 4);
    EXPECT_NEAR(caret.verts[0].x, measure(U"Hel"), 0.01);
    ASSERT_EQ(highlight.vertexCount(), 4);
    EXPECT_NEAR(highlight.verts[0].x, measure(U"H"), 0.01);
    EXPECT_NEAR(highlight.verts[2].x, measure(U"Hel"), 0.01);
    EXPECT_EQ(highlight.cols[0], glm::vec4(0, 0, 1, 0.5f));
    // The highlight still holds the quad from the call before, so an empty selection has to clear
    // it. The caret may be left out by passing null.
    l->PrintOverlay(2, 2, nullptr, &highlight, {}, {});
    EXPECT_FALSE(highlight.hasVertices());
}

TEST_F(LabelDrawingTest, ClampedTextCanEndInAnEllipsis) {
    auto l = label("one two three four");
    l->setOverflowMethod(Overflow::ClampContent);
    l->SetDimensions(static_cast<int>(measure(U"one two") + 2), static_cast<int>(lineHeight() + 1));
    EXPECT_EQ(l->lines(), std::vector<std::string>{"one two"});
    l->overflowEllipsis = true;
    ASSERT_EQ(l->lines().size(), 1u);
    EXPECT_EQ(l->lines()[0].substr(l->lines()[0].size() - 3), "...");
    // The dots count towards the width, so text has to give way to them instead of the line
    // growing past the box.
    EXPECT_LE(measure(decodeUtf8(l->lines()[0])), l->width());
}

TEST_F(LabelDrawingTest, FontsAreObjectsThatChooseTheMaterial) {
    auto a = label("a", "A");
    auto b = label("b", "B");
    b->setDepth(1);
    ASSERT_EQ(panel->drawCalls().size(), 1u);  // one font, one material
    std::string error;
    auto own = UIFont::load(FontMetrics::kDefaultFontPath, error);
    ASSERT_TRUE(own) << error;
    own->defaultSize = 30;
    // As a trueTypeFont the font's own default size of 30 is ignored, while as a bitmapFont it
    // replaces the label's 20.
    b->trueTypeFont = own;
    EXPECT_EQ(b->ambigiousFont(), own);
    EXPECT_EQ(b->defaultFontSize(), 20);  // a dynamic font prints at the label's size
    b->bitmapFont = own;
    EXPECT_EQ(b->defaultFontSize(), 30);
    const auto calls = panel->drawCalls();
    // Two fonts mean two materials, which cannot share a draw call. The label at depth 1 comes
    // second, so its font's material is in the later call.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1]->baseMaterial, own->material());
    EXPECT_EQ(calls[0]->baseMaterial, UIFont::defaultFont()->material());
    // A failed load gives a null result and an error that names the path.
    EXPECT_FALSE(UIFont::load("/no/such/font.ttf", error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
}

}  // namespace
}  // namespace orn::ui::testing
