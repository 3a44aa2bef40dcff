#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui/ui_widget.h"

namespace orn::ui {

enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
enum class TextAlignment { Automatic, Left, Center, Right, Justified };
enum class TextEffect { None, Shadow, Outline, Outline8 };

// Text laid out with the UI font's real glyph metrics. The shown text is the raw text unless it
// names a fixed UI text ("$%1024%$" shows UITools' text 1024 when there is one); it is wrapped
// to the width (at spaces where it can, between any two characters where it must) and fitted
// by the overflow mode: shrink the font until it fits, clamp the lines that do not fit, resize
// the widget to the text, or resize only its height.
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
    int maxLineCount = 0;  // 0: no limit
    TextEffect effectStyle = TextEffect::None;
    glm::vec4 effectColor{0, 0, 0, 1};
    glm::vec2 effectDistance{1, 1};
    bool applyGradient = false;
    glm::vec4 gradientTop{1, 1, 1, 1};
    glm::vec4 gradientBottom{0.7f, 0.7f, 0.7f, 1};

    // What the label shows before layout: the fixed text it names, or its own text.
    std::string shownText() const;
    // The laid-out lines, the size they print at and the font size after shrinking.
    const std::vector<std::string>& lines() const;
    std::string processedText() const;
    glm::vec2 printedSize() const;
    int finalFontSize() const;

protected:
    void update() override;

private:
    struct Layout {
        std::vector<std::string> lines;
        glm::vec2 size{0, 0};
        int fontSize = 0;
    };
    Layout layOut() const;
    void refresh() const;

    std::string text_;
    int fontSize_ = 16;
    Overflow overflow_ = Overflow::ShrinkContent;
    mutable Layout layout_;
    mutable bool dirty_ = true;
    mutable std::string laidOutFor_;
    mutable glm::ivec2 laidOutSize_{0, 0};
};

// The lines a text takes at a width (no limit when width <= 0): explicit line breaks always,
// then at the last space that fits, else between characters.
std::vector<std::u32string> wrapText(std::u32string_view text, int fontSize, float spacing, float width);

}  // namespace orn::ui
