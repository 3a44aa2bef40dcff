#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/key_code.h"
#include "ui/ui_text_markup.h"
#include "ui/ui_widget.h"

namespace orn::ui {

class FontMetrics;
class UIFont;

enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
enum class TextAlignment { Automatic, Left, Center, Right, Justified };
enum class TextEffect { None, Shadow, Outline, Outline8 };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class SymbolStyle { None, Normal, Colored };
enum class TextModifier { None, ToUppercase, ToLowercase, Custom };

// One line of wrapped text: its characters and where they start in the text wrapped.
struct TextLine {
    std::u32string text;
    std::size_t first = 0;
};

// Text laid out with a font's real glyph metrics (the label's font, else the UI font). The
// shown text is the raw text unless it names a fixed UI text ("$%1024%$" shows UITools' text
// 1024 when there is one), changed by the modifier, with its markup read when supportEncoding
// is on (colours and links, see TextMarkup): that is the printed text, which character indices
// count in. It is wrapped to the width (at spaces where it can, between any two characters where
// it must) and fitted by the overflow mode: shrink the font until it fits, clamp the lines that
// do not fit, resize the widget to the text, or resize only its height. A shadow or outline
// adds its distance to the printed size.
class UILabel : public UIWidget {
public:
    std::string_view typeName() const override { return "UILabel"; }
    bool isKindOf(std::string_view type) const override { return type == "UILabel" || UIWidget::isKindOf(type); }

    const std::string& text() const { return text_; }
    void setText(std::string value);
    int fontSize() const { return fontSize_; }
    void setFontSize(int value);
    Overflow overflowMethod() const { return overflow_; }
    void setOverflowMethod(Overflow value);

    TextAlignment alignment = TextAlignment::Automatic;
    int spacingX = 0;
    int spacingY = 0;
    bool useFloatSpacing = false;
    float floatSpacingX = 0;
    float floatSpacingY = 0;
    float effectiveSpacingX() const { return useFloatSpacing ? floatSpacingX : static_cast<float>(spacingX); }
    float effectiveSpacingY() const { return useFloatSpacing ? floatSpacingY : static_cast<float>(spacingY); }
    int maxLineCount = 0;  // 0: no limit
    bool multiLine = true;
    // Clamped text ends its last line in "..." when something was cut.
    bool overflowEllipsis = false;
    // Resizing freely, lines still wrap at this width when it is above 0.
    int overflowWidth = 0;
    TextEffect effectStyle = TextEffect::None;
    glm::vec4 effectColor{0, 0, 0, 1};
    glm::vec2 effectDistance{1, 1};
    bool applyGradient = false;
    glm::vec4 gradientTop{1, 1, 1, 1};
    glm::vec4 gradientBottom{0.7f, 0.7f, 0.7f, 1};
    bool supportEncoding = true;
    SymbolStyle symbolStyle = SymbolStyle::Normal;  // kept: the fonts here have no symbols
    FontStyle fontStyle = FontStyle::Normal;        // kept: one face per font file
    bool keepCrispWhenShrunk = true;                // kept: glyphs are measured, not rasterised
    TextModifier modifier = TextModifier::None;
    std::function<std::string(const std::string&)> customModifier;

    // Fonts: a font the label prints with (either slot; the bitmap slot wins), else the UI font.
    std::shared_ptr<UIFont> bitmapFont;
    std::shared_ptr<UIFont> trueTypeFont;
    std::shared_ptr<UIFont> ambigiousFont() const { return bitmapFont ? bitmapFont : trueTypeFont; }
    void setAmbigiousFont(std::shared_ptr<UIFont> font);
    std::shared_ptr<UIFont> font() const;
    int defaultFontSize() const;
    std::shared_ptr<engine::Material> material() const override;

    // What the label shows before layout: the fixed text it names, or its own text.
    std::string shownText() const;
    // The shown text after the modifier and without markup: what character indices count in.
    std::string printedText() const;
    // The laid-out lines, the size they print at and the font size after shrinking.
    const std::vector<std::string>& lines() const;
    std::string processedText() const;
    glm::vec2 printedSize() const;
    int finalFontSize() const;
    // -1, 0, 1: lines sit left, centred, right (automatic follows the pivot).
    int horizontalAlignment() const;
    void MarkAsChanged() override;
    void ProcessText() const { refresh(); }
    // The widget takes the printed size.
    void MakePixelPerfect() override;
    void AssumeNaturalSize() { MakePixelPerfect(); }

    // Look-ups by a point in the label's own space (x, y) or by a character of the printed text.
    // precise: the character under the point or -1; otherwise the nearest caret place.
    int GetCharacterIndexAtPosition(glm::vec2 local, bool precise) const;
    std::optional<std::string> GetWordAtPosition(glm::vec2 local) const;
    std::optional<std::string> GetWordAtCharacterIndex(int index) const;
    std::optional<std::string> GetUrlAtPosition(glm::vec2 local) const;
    std::optional<std::string> GetUrlAtCharacterIndex(int index) const;
    // The caret place a key moves to from `index` (arrows, home, end); others leave it.
    int GetCharacterIndex(int index, engine::KeyCode key) const;
    // A caret before character `end` into `caret`, and quads over the characters between
    // `start` and `end` into `highlight` (either may be null), in the two colours.
    void PrintOverlay(int start, int end, UIGeometry* caret, UIGeometry* highlight, const glm::vec4& caretColor,
                      const glm::vec4& highlightColor) const;
    // How many characters to leave out at the start so that the rest of `text` fits the width.
    int CalculateOffsetToFit(const std::string& text) const;
    // The lines `text` takes at the label's settings; nullopt when not all of it fits the height.
    std::optional<std::string> Wrap(const std::string& text, int height) const;
    // Vertices from `start` on moved by (x, y), and a copy of [start, end) in the effect colour below them.
    void ApplyOffset(UIGeometry& geometry, int start, glm::vec2 offset) const;
    void ApplyShadow(UIGeometry& geometry, int start, int end, float x, float y) const;

    // Where the effect's copies of the glyphs go: one for a shadow, four or eight for outlines.
    std::vector<glm::vec2> effectOffsets() const;
    // One quad per printed character that is not a space, the effect's copies below them.
    void OnFill(UIGeometry& out) const override;

protected:
    void update() override;
    void tearDown() override;

private:
    struct Layout {
        TextMarkup markup;
        std::vector<TextLine> lines;
        std::vector<std::string> utf8Lines;
        glm::vec2 size{0, 0};
        int fontSize = 0;
    };
    // A character where it prints, in the widget's space.
    struct Placed {
        std::size_t index;
        std::size_t line;
        float left, right, bottom, top;
    };
    Layout layOut() const;
    void refresh() const;
    std::vector<Placed> place() const;
    glm::vec2 effectPadding() const;
    float caretX(const std::vector<Placed>& placed, std::size_t index, std::size_t line) const;
    std::u32string modified(const std::u32string& text) const;

    std::string text_;
    int fontSize_ = 16;
    Overflow overflow_ = Overflow::ShrinkContent;
    mutable Layout layout_;
    mutable bool dirty_ = true;
    mutable std::string laidOutFor_;
    mutable glm::ivec2 laidOutSize_{0, 0};
    mutable std::size_t laidOutSettings_ = 0;
};

// The lines a text takes at a width (no limit when width <= 0): explicit line breaks always,
// then at the last space that fits, else between characters.
std::vector<TextLine> wrapText(std::u32string_view text, int fontSize, float spacing, float width, FontMetrics& font);
std::vector<TextLine> wrapText(std::u32string_view text, int fontSize, float spacing, float width);

}  // namespace orn::ui
