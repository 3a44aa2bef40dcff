#include "ui/ui_label.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ui/font_metrics.h"
#include "ui/ui_tools.h"

namespace orn::ui {

std::vector<std::u32string> wrapText(std::u32string_view text, int fontSize, float spacing, float width) {
    FontMetrics& font = FontMetrics::shared();
    std::vector<std::u32string> lines;
    std::u32string line;
    float lineWidth = 0;
    auto finish = [&] {
        lines.push_back(line);
        line.clear();
        lineWidth = 0;
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            finish();
            continue;
        }
        const float advance = font.advance(c, fontSize) + (line.empty() ? 0 : spacing);
        if (width > 0 && !line.empty() && lineWidth + advance > width) {
            const std::size_t space = line.find_last_of(U' ');
            if (c == U' ') {
                finish();  // the space that does not fit ends the line
                continue;
            }
            if (space != std::u32string::npos && space > 0) {
                std::u32string rest = line.substr(space + 1);
                line.resize(space);
                finish();
                line = rest;
                lineWidth = font.measure(line, fontSize, spacing);
            } else {
                finish();
            }
        }
        lineWidth += font.advance(c, fontSize) + (line.empty() ? 0 : spacing);
        line.push_back(c);
    }
    finish();
    return lines;
}

void UILabel::setText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    dirty_ = true;
}

void UILabel::setFontSize(int value) {
    fontSize_ = std::clamp(value, 0, 256);
    dirty_ = true;
}

void UILabel::setOverflowMethod(Overflow value) {
    overflow_ = value;
    dirty_ = true;
}

std::string UILabel::shownText() const {
    const std::string& raw = text_;
    if (raw.size() < 4 || raw.compare(0, 2, "$%") != 0 || raw.compare(raw.size() - 2, 2, "%$") != 0) return raw;
    std::string digits;
    for (char c : raw)
        if (c != '$' && c != '%') digits.push_back(c);
    int32_t id = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return raw;
    auto found = UITools::uiFixString.find(id);
    return found != UITools::uiFixString.end() && !found->second.empty() ? found->second : raw;
}

UILabel::Layout UILabel::layOut() const {
    FontMetrics& font = FontMetrics::shared();
    const std::u32string text = decodeUtf8(shownText());
    const float spacing = static_cast<float>(spacingX);
    auto linesAt = [&](int size, float wrapWidth) {
        std::vector<std::u32string> lines = wrapText(text, size, spacing, wrapWidth);
        if (maxLineCount > 0 && static_cast<int>(lines.size()) > maxLineCount) lines.resize(maxLineCount);
        return lines;
    };
    auto heightOf = [&](std::size_t count, int size) {
        return count == 0 ? 0.0f : count * font.lineHeight(size) + (count - 1) * static_cast<float>(spacingY);
    };
    auto widthOf = [&](const std::vector<std::u32string>& lines, int size) {
        float w = 0;
        for (const auto& l : lines) w = std::max(w, font.measure(l, size, spacing));
        return w;
    };
    Layout out;
    out.fontSize = fontSize_;
    std::vector<std::u32string> lines;
    const float boxWidth = static_cast<float>(width()), boxHeight = static_cast<float>(height());
    switch (overflow_) {
        case Overflow::ResizeFreely:
            lines = linesAt(fontSize_, 0);
            break;
        case Overflow::ResizeHeight:
            lines = linesAt(fontSize_, boxWidth);
            break;
        case Overflow::ClampContent: {
            lines = linesAt(fontSize_, boxWidth);
            std::size_t fit = lines.size();
            while (fit > 0 && heightOf(fit, fontSize_) > boxHeight) --fit;
            lines.resize(fit);
            break;
        }
        case Overflow::ShrinkContent: {
            int size = fontSize_;
            lines = linesAt(size, boxWidth);
            while (size > 1 && (heightOf(lines.size(), size) > boxHeight || widthOf(lines, size) > boxWidth)) {
                --size;
                lines = linesAt(size, boxWidth);
            }
            out.fontSize = size;
            break;
        }
    }
    for (const auto& l : lines) out.lines.push_back(encodeUtf8(l));
    out.size = {widthOf(lines, out.fontSize), heightOf(lines.size(), out.fontSize)};
    return out;
}

void UILabel::refresh() const {
    const std::string shown = shownText();
    const glm::ivec2 box(width(), height());
    if (!dirty_ && shown == laidOutFor_ && box == laidOutSize_) return;
    layout_ = layOut();
    laidOutFor_ = shown;
    laidOutSize_ = box;
    dirty_ = false;
}

const std::vector<std::string>& UILabel::lines() const {
    refresh();
    return layout_.lines;
}

std::string UILabel::processedText() const {
    std::string joined;
    for (const std::string& l : lines()) {
        if (!joined.empty()) joined += '\n';
        joined += l;
    }
    return joined;
}

glm::vec2 UILabel::printedSize() const {
    refresh();
    return layout_.size;
}

int UILabel::finalFontSize() const {
    refresh();
    return layout_.fontSize;
}

void UILabel::update() {
    UIWidget::update();
    // The sizing modes make the widget as large as its text.
    if (overflow_ == Overflow::ResizeFreely) {
        const glm::vec2 size = printedSize();
        SetDimensions(static_cast<int>(std::ceil(size.x)), static_cast<int>(std::ceil(size.y)));
    } else if (overflow_ == Overflow::ResizeHeight) {
        setHeight(static_cast<int>(std::ceil(printedSize().y)));
    }
}

}  // namespace orn::ui
