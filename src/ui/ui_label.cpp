/*
 * Lays out a label's text, turns it into quads and answers questions about its characters, words,
 * links and caret places. The stored string passes through the fixed text lookup, markup parsing
 * and the modifier, and is then wrapped into lines that are kept as one cached layout. Queries
 * about the printed text go through refresh, which rebuilds that layout when the text, the box or
 * a setting differs. Drawing, hit tests and the caret all use the character boxes from place, so
 * they agree with each other.
 */
#include "ui/ui_label.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <functional>

#include "ui/font_metrics.h"
#include "ui/ui_font.h"
#include "ui/ui_tools.h"

namespace orn::ui {

namespace {

// What ends a word: white space and punctuation (ASCII and the common full-width marks).
bool separatesWords(char32_t c) {
    // Outside ASCII only the listed marks end a word, so Chinese characters or accented letters
    // next to each other count as one word.
    if (c < 0x80) return std::iswspace(static_cast<wint_t>(c)) || std::iswpunct(static_cast<wint_t>(c));
    static constexpr std::u32string_view kMarks = U"，。！？、；：“”‘’（）《》【】…　";
    return kMarks.find(c) != std::u32string_view::npos;
}

// The seed so far takes part in each step, so the order in which values are mixed matters and has
// to stay the same between calls.
void mixHash(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b9 + (seed << 6) + (seed >> 2); }

}  // namespace

std::vector<TextLine> wrapText(std::u32string_view text, int fontSize, float spacing, float width) {
    return wrapText(text, fontSize, spacing, width, FontMetrics::shared());
}

std::vector<TextLine> wrapText(std::u32string_view text, int fontSize, float spacing, float width, FontMetrics& font) {
    std::vector<TextLine> lines;
    TextLine line;
    float lineWidth = 0;
    auto finish = [&](std::size_t nextFirst) {
        lines.push_back(std::move(line));
        // The moved-from line is replaced at once. nextFirst is the index in the whole text of the
        // next line's first character, which caret and hit tests use to get from a line back to
        // the text.
        line = TextLine{{}, nextFirst};
        lineWidth = 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            finish(i + 1);
            continue;
        }
        const float advance = font.advance(c, fontSize) + (line.text.empty() ? 0 : spacing);
        // A width of 0 or less turns wrapping off. An empty line takes its character even when
        // that is too wide, so no blank line is put before it.
        if (width > 0 && !line.text.empty() && lineWidth + advance > width) {
            const std::size_t space = line.text.find_last_of(U' ');
            if (c == U' ') {
                finish(i + 1);  // the space that does not fit ends the line
                continue;
            }
            if (space != std::u32string::npos && space > 0) {
                // The word begun after the last space moves to the next line. With room for five
                // characters, "aa bbb" overflows at the last b: the line is cut to "aa", "bb" is
                // carried over with first index 3, and the b joins it below.
                std::u32string rest = line.text.substr(space + 1);
                const std::size_t restFirst = line.first + space + 1;
                line.text.resize(space);
                finish(restFirst);
                line.text = std::move(rest);
                lineWidth = font.measure(line.text, fontSize, spacing);
            } else {
                // With no space to break at, or only one at the very start, the word itself is
                // split before this character.
                finish(i);
            }
        }
        // Worked out again because a break above may have emptied the line, and the first
        // character of a line has no spacing before it.
        lineWidth += font.advance(c, fontSize) + (line.text.empty() ? 0 : spacing);
        line.text.push_back(c);
    }
    // The last line is added even when empty, so empty text gives one line and a text ending in a
    // line break gives an empty line after it.
    lines.push_back(std::move(line));
    return lines;
}

void UILabel::setText(std::string value) {
    // Setting the same text again keeps the layout, so a caller may do so every frame at little
    // cost.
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

void UILabel::MarkAsChanged() { dirty_ = true; }

void UILabel::setAmbigiousFont(std::shared_ptr<UIFont> value) {
    // The other font field is emptied, which also makes defaultFontSize answer with the label's
    // own size.
    bitmapFont = nullptr;
    trueTypeFont = std::move(value);
    dirty_ = true;
}

// A chosen font that no longer exists falls back to the default one, so callers use the result
// without a null check.
std::shared_ptr<UIFont> UILabel::font() const {
    if (auto chosen = ambigiousFont(); engine::Object::exists(chosen)) return chosen;
    return UIFont::defaultFont();
}

int UILabel::defaultFontSize() const { return bitmapFont ? bitmapFont->defaultSize : fontSize_; }

std::shared_ptr<engine::Material> UILabel::material() const {
    if (auto own = UIWidget::material()) return own;
    return font()->material();
}

std::string UILabel::shownText() const {
    const std::string& raw = text_;
    // Texts of the form $%12%$ name a fixed text. The length check keeps out "$%$", where the
    // opening and closing marks would share a character.
    if (raw.size() < 4 || raw.compare(0, 2, "$%") != 0 || raw.compare(raw.size() - 2, 2, "%$") != 0) return raw;
    std::string digits;
    for (char c : raw)
        if (c != '$' && c != '%') digits.push_back(c);
    int32_t id = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // What is left must be a number as a whole: "12" is looked up, "12a" shows the raw text. An
    // unknown id or an empty fixed text shows the raw text as well.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return raw;
    auto found = UITools::uiFixString.find(id);
    return found != UITools::uiFixString.end() && !found->second.empty() ? found->second : raw;
}

std::u32string UILabel::modified(const std::u32string& text) const {
    std::u32string out = text;
    switch (modifier) {
        case TextModifier::ToUppercase:
            // Replaces character by character, so the length stays and the markup's indices remain
            // valid.
            for (char32_t& c : out) c = static_cast<char32_t>(std::towupper(static_cast<wint_t>(c)));
            break;
        case TextModifier::ToLowercase:
            for (char32_t& c : out) c = static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
            break;
        case TextModifier::Custom:
            // The callback works on UTF-8 and may return any length; layOut deals with a changed
            // one. Without a callback the text stays as it is.
            if (customModifier) out = decodeUtf8(customModifier(encodeUtf8(text)));
            break;
        case TextModifier::None:
            break;
    }
    return out;
}

std::string UILabel::printedText() const {
    refresh();
    return encodeUtf8(layout_.markup.text);
}

glm::vec2 UILabel::effectPadding() const {
    const glm::vec2 d = glm::abs(effectDistance);
    switch (effectStyle) {
        case TextEffect::Shadow:
            // A shadow sticks out on one side of the text, an outline on both, hence double the
            // distance there: (1, 1) takes 1 or 2 units from each dimension. The absolute value
            // lets distances be negative.
            return d;
        case TextEffect::Outline:
        case TextEffect::Outline8:
            return d * 2.0f;
        case TextEffect::None:
            break;
    }
    return {0, 0};
}

UILabel::Layout UILabel::layOut() const {
    FontMetrics& metrics = font()->metrics();
    Layout out;
    const std::u32string shown = decodeUtf8(shownText());
    out.markup = supportEncoding ? parseMarkup(shown) : plainText(shown);
    // The modifier changes the characters, not the markup; one that changes the length loses
    // the colours and links, which no longer know their characters.
    std::u32string changed = modified(out.markup.text);
    if (changed.size() != out.markup.text.size()) {
        out.markup = plainText(changed);
    } else {
        out.markup.text = std::move(changed);
    }
    const std::u32string& text = out.markup.text;
    const float spacing = effectiveSpacingX(), lineSpacing = effectiveSpacingY();
    const glm::vec2 pad = effectPadding();
    // A single-line label is held to one line whatever maxLineCount says; otherwise 0 means no
    // limit.
    const int lineLimit = !multiLine ? 1 : maxLineCount;
    bool cut = false;
    auto linesAt = [&](int size, float wrapWidth) {
        std::vector<TextLine> lines = wrapText(text, size, spacing, wrapWidth, metrics);
        // Overwritten by each call, so it speaks of the latest wrapping only.
        cut = lineLimit > 0 && static_cast<int>(lines.size()) > lineLimit;
        if (cut) lines.resize(lineLimit);
        return lines;
    };
    auto heightOf = [&](std::size_t count, int size) {
        // Spacing lies between lines only: three lines of 20 with spacing 2 take 64. The zero case
        // is apart because count is unsigned and count - 1 would wrap around.
        return count == 0 ? 0.0f : count * metrics.lineHeight(size) + (count - 1) * lineSpacing;
    };
    auto widthOf = [&](const std::vector<TextLine>& lines, int size) {
        float w = 0;
        for (const auto& l : lines) w = std::max(w, metrics.measure(l.text, size, spacing));
        return w;
    };
    out.fontSize = fontSize_;
    std::vector<TextLine> lines;
    // The text has the box less what its effect takes.
    const float boxWidth = std::max(0.0f, width() - pad.x), boxHeight = std::max(0.0f, height() - pad.y);
    switch (overflow_) {
        case Overflow::ResizeFreely:
            // Wraps at overflowWidth rather than the box, because in this mode the box follows the
            // text; 0 leaves the lines unwrapped.
            lines = linesAt(fontSize_, static_cast<float>(overflowWidth));
            break;
        case Overflow::ResizeHeight:
            lines = linesAt(fontSize_, boxWidth);
            break;
        case Overflow::ClampContent: {
            lines = linesAt(fontSize_, boxWidth);
            // Whole lines are dropped from the end until the rest fits: in a box 50 high, three
            // lines of 20 with spacing 2 need 64 and two need 42, so two stay.
            std::size_t fit = lines.size();
            while (fit > 0 && heightOf(fit, fontSize_) > boxHeight) --fit;
            cut = cut || fit < lines.size();
            lines.resize(fit);
            if (cut && overflowEllipsis && !lines.empty()) {
                TextLine& last = lines.back();
                // Characters give way until the dots fit. In a very narrow box the dots alone
                // remain, even if they are too wide.
                while (!last.text.empty() && metrics.measure(last.text + U"...", fontSize_, spacing) > boxWidth)
                    last.text.pop_back();
                last.text += U"...";
            }
            break;
        }
        case Overflow::ShrinkContent: {
            int size = fontSize_;
            lines = linesAt(size, boxWidth);
            // Each smaller size is wrapped afresh, since narrower characters may need fewer lines.
            // Width is checked too because a single character wider than the box is not broken by
            // wrapping. The search ends at size 1.
            while (size > 1 && (heightOf(lines.size(), size) > boxHeight || widthOf(lines, size) > boxWidth)) {
                --size;
                lines = linesAt(size, boxWidth);
            }
            out.fontSize = size;
            break;
        }
    }
    for (const auto& l : lines) out.utf8Lines.push_back(encodeUtf8(l.text));
    out.lines = std::move(lines);
    // Empty text still has one line, so it keeps a line's height but gets no padding for an
    // effect.
    const bool empty = out.lines.empty() || (out.lines.size() == 1 && out.lines[0].text.empty());
    out.size = glm::vec2(widthOf(out.lines, out.fontSize), heightOf(out.lines.size(), out.fontSize)) +
               (empty ? glm::vec2(0) : pad);
    return out;
}

void UILabel::refresh() const {
    // Comparing the looked-up text instead of the stored one also notices when the table of fixed
    // texts has been loaded anew.
    const std::string shown = shownText();
    const glm::ivec2 box(width(), height());
    // These settings are compared by hash, so changing one needs no call to mark the layout. Font
    // size and overflow mode are not among them and rely on their setters marking it. A new
    // setting that affects the layout needs one or the other.
    std::size_t settings = 0;
    for (float v : {effectiveSpacingX(), effectiveSpacingY(), effectDistance.x, effectDistance.y})
        mixHash(settings, std::hash<float>{}(v));
    for (int v : {maxLineCount, overflowWidth, static_cast<int>(multiLine), static_cast<int>(overflowEllipsis),
                  static_cast<int>(effectStyle), static_cast<int>(supportEncoding), static_cast<int>(modifier)})
        mixHash(settings, std::hash<int>{}(v));
    mixHash(settings, std::hash<const void*>{}(font().get()));
    // A custom modifier may answer differently each time, so with one the layout is rebuilt at
    // every query.
    if (!dirty_ && shown == laidOutFor_ && box == laidOutSize_ && settings == laidOutSettings_ &&
        modifier != TextModifier::Custom)
        return;
    layout_ = layOut();
    laidOutFor_ = shown;
    laidOutSize_ = box;
    laidOutSettings_ = settings;
    dirty_ = false;
}

// The reference leads into the cached layout, so a later rebuild changes what it shows.
const std::vector<std::string>& UILabel::lines() const {
    refresh();
    return layout_.utf8Lines;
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

int UILabel::horizontalAlignment() const {
    switch (alignment) {
        case TextAlignment::Left:
            return -1;
        case TextAlignment::Right:
            return 1;
        case TextAlignment::Center:
        case TextAlignment::Justified:
            return 0;
        case TextAlignment::Automatic:
            break;
    }
    // Automatic alignment follows the pivot: 0 is left, 0.5 centre, 1 right.
    const float x = pivotOffset().x;
    return x < 0.25f ? -1 : x > 0.75f ? 1 : 0;
}

std::vector<UILabel::Placed> UILabel::place() const {
    refresh();
    FontMetrics& metrics = font()->metrics();
    const int size = layout_.fontSize;
    const float spacing = effectiveSpacingX(), lineHeight = metrics.lineHeight(size);
    const glm::vec4 box = drawingDimensions();
    const int align = horizontalAlignment();
    std::vector<Placed> out;
    for (std::size_t l = 0; l < layout_.lines.size(); ++l) {
        const TextLine& line = layout_.lines[l];
        // Lines are counted down from the top edge: with the top at 100, line height 20 and
        // spacing 2, the third line starts at 56.
        const float top = box.w - static_cast<float>(l) * (lineHeight + effectiveSpacingY());
        const float width = metrics.measure(line.text, size, spacing);
        float x = align < 0 ? box.x : align > 0 ? box.z - width : (box.x + box.z - width) / 2;
        for (std::size_t k = 0; k < line.text.size(); ++k) {
            const float advance = metrics.advance(line.text[k], size);
            // An ellipsis added by clamping stands for no character of the text.
            const std::size_t index = std::min(line.first + k, layout_.markup.text.size());
            out.push_back({index, l, x, x + advance, top - lineHeight, top});
            // The spacing after a character belongs to no box, so an exact hit test finds nothing
            // there.
            x += advance + spacing;
        }
    }
    return out;
}

std::vector<glm::vec2> UILabel::effectOffsets() const {
    const glm::vec2 d = effectDistance;
    std::vector<glm::vec2> offsets;
    // Heights grow upwards, so the sign is turned to make a positive distance drop the shadow
    // below the text.
    if (effectStyle == TextEffect::Shadow) offsets = {{d.x, -d.y}};
    if (effectStyle == TextEffect::Outline || effectStyle == TextEffect::Outline8)
        offsets = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
    // Adds the four straight directions to the four diagonals set above.
    if (effectStyle == TextEffect::Outline8) offsets.insert(offsets.end(), {{-d.x, 0}, {d.x, 0}, {0, d.y}, {0, -d.y}});
    return offsets;
}

void UILabel::OnFill(UIGeometry& out) const {
    const std::vector<Placed> placed = place();
    const glm::vec4 base = drawColor();
    UIGeometry glyphs;
    for (const Placed& p : placed) {
        const char32_t c = p.index < layout_.markup.text.size() ? layout_.markup.text[p.index] : U'.';
        // Blanks get no quad, so the number of a quad is not the index of its character.
        if (c == U' ' || c == U'\t' || c == 0x3000) continue;
        glm::vec4 color = base;
        // Markup colours multiply the widget's colour, so its tint and alpha still apply to
        // coloured text.
        if (p.index < layout_.markup.colors.size() && layout_.markup.colors[p.index])
            color *= *layout_.markup.colors[p.index];
        // Remembers where this character's vertices begin, so the gradient leaves those of earlier
        // characters alone.
        const std::size_t first = glyphs.verts.size();
        glyphs.addRect({p.left, p.bottom, p.right, p.top}, {0, 0, 0, 0}, color);
        if (applyGradient) glyphs.applyGradient(p.bottom, p.top, gradientTop, gradientBottom, first);
    }
    // The effect's copies go first so that the text draws over them.
    const glm::vec4 shade{effectColor.r, effectColor.g, effectColor.b, effectColor.a * base.a};
    // Each offset adds a full set of quads: with Outline8 a visible character costs nine quads, 36
    // vertices, counting the text itself.
    for (const glm::vec2& offset : effectOffsets()) out.addCopy(glyphs, offset, shade);
    out.addCopy(glyphs, {0, 0}, glm::vec4(1));
    // addCopy recolours: put the glyphs' own colours back on the last copy.
    std::copy(glyphs.cols.begin(), glyphs.cols.end(), out.cols.end() - static_cast<std::ptrdiff_t>(glyphs.cols.size()));
}

int UILabel::GetCharacterIndexAtPosition(glm::vec2 local, bool precise) const {
    // place refreshes the layout, which is why layout_ can be read directly below.
    const std::vector<Placed> placed = place();
    if (precise) {
        // The right edge is excluded so that characters that touch do not both claim a point.
        for (const Placed& p : placed)
            if (local.x >= p.left && local.x < p.right && local.y >= p.bottom && local.y <= p.top)
                return static_cast<int>(p.index);
        return -1;
    }
    if (layout_.lines.empty()) return 0;
    // The line at that height (the first above, the last below), then the nearest gap in it.
    const float lineHeight = font()->metrics().lineHeight(layout_.fontSize);
    const float top = drawingDimensions().w;
    const float step = lineHeight + effectiveSpacingY();
    const int line = std::clamp(static_cast<int>(std::floor((top - local.y) / std::max(step, 1.0f))), 0,
                                static_cast<int>(layout_.lines.size()) - 1);
    const TextLine& chosen = layout_.lines[static_cast<std::size_t>(line)];
    for (const Placed& p : placed)
        if (p.line == static_cast<std::size_t>(line) && local.x < (p.left + p.right) / 2)
            return static_cast<int>(p.index);
    // Right of the last character's middle the answer is the place after it. The limit matters for
    // a clamped line, whose added dots can reach past the end of the text.
    return static_cast<int>(std::min(chosen.first + chosen.text.size(), layout_.markup.text.size()));
}

std::optional<std::string> UILabel::GetWordAtCharacterIndex(int index) const {
    refresh();
    const std::u32string& text = layout_.markup.text;
    // The word grows both ways from the index until a separator or the end of the text: index 4 in
    // "go home" widens to 3 up to 7 and gives "home". A separator itself belongs to no word.
    if (index < 0 || static_cast<std::size_t>(index) >= text.size() || separatesWords(text[index])) return std::nullopt;
    std::size_t first = static_cast<std::size_t>(index), end = first + 1;
    while (first > 0 && !separatesWords(text[first - 1])) --first;
    while (end < text.size() && !separatesWords(text[end])) ++end;
    return encodeUtf8(std::u32string_view(text).substr(first, end - first));
}

std::optional<std::string> UILabel::GetWordAtPosition(glm::vec2 local) const {
    // The exact test gives -1 beside the text, which the index lookup turns into no word instead
    // of the nearest one.
    return GetWordAtCharacterIndex(GetCharacterIndexAtPosition(local, true));
}

std::optional<std::string> UILabel::GetUrlAtCharacterIndex(int index) const {
    refresh();
    // A link covers first up to but not including end; of links that overlap, the first in the
    // list wins.
    for (const TextMarkup::Link& link : layout_.markup.links)
        if (index >= 0 && static_cast<std::size_t>(index) >= link.first && static_cast<std::size_t>(index) < link.end)
            return link.url;
    return std::nullopt;
}

std::optional<std::string> UILabel::GetUrlAtPosition(glm::vec2 local) const {
    return GetUrlAtCharacterIndex(GetCharacterIndexAtPosition(local, true));
}

// Gives the left edge of the line's first character at or after index. Past the last character it
// is that one's right edge, and on an empty line the left edge of the box.
float UILabel::caretX(const std::vector<Placed>& placed, std::size_t index, std::size_t line) const {
    float x = drawingDimensions().x;
    for (const Placed& p : placed) {
        if (p.line != line) continue;
        if (p.index >= index) return p.left;
        x = p.right;
    }
    return x;
}

int UILabel::GetCharacterIndex(int index, engine::KeyCode key) const {
    refresh();
    const int length = static_cast<int>(layout_.markup.text.size());
    // The length itself is allowed, since a caret may stand after the last character.
    index = std::clamp(index, 0, length);
    if (key == engine::KeyCode::LeftArrow) return std::max(0, index - 1);
    if (key == engine::KeyCode::RightArrow) return std::min(length, index + 1);
    // The line holding the caret: the last line starting at or before it.
    std::size_t line = 0;
    for (std::size_t l = 0; l < layout_.lines.size(); ++l)
        if (layout_.lines[l].first <= static_cast<std::size_t>(index)) line = l;
    if (layout_.lines.empty()) return index;
    const TextLine& current = layout_.lines[line];
    if (key == engine::KeyCode::Home) return static_cast<int>(current.first);
    if (key == engine::KeyCode::End)
        return static_cast<int>(std::min<std::size_t>(current.first + current.text.size(), length));
    // Any other key leaves the caret where it is, apart from the clamping.
    if (key != engine::KeyCode::UpArrow && key != engine::KeyCode::DownArrow) return index;
    const bool up = key == engine::KeyCode::UpArrow;
    // Up from the first line goes to the start of the text, down from the last line to its end.
    if ((up && line == 0) || (!up && line + 1 >= layout_.lines.size())) return up ? 0 : length;
    const std::vector<Placed> placed = place();
    const float lineHeight = font()->metrics().lineHeight(layout_.fontSize);
    const float step = lineHeight + effectiveSpacingY();
    const float x = caretX(placed, static_cast<std::size_t>(index), line);
    const float y = drawingDimensions().w - (static_cast<float>(line) + (up ? -0.5f : 1.5f)) * step;
    return GetCharacterIndexAtPosition({x, y}, false);
}

void UILabel::PrintOverlay(int start, int end, UIGeometry* caret, UIGeometry* highlight, const glm::vec4& caretColor,
                           const glm::vec4& highlightColor) const {
    const std::vector<Placed> placed = place();
    // Both are emptied before the early return, so an overlay from an earlier call does not stay
    // behind.
    if (caret) caret->clear();
    if (highlight) highlight->clear();
    if (layout_.lines.empty()) return;
    const float lineHeight = font()->metrics().lineHeight(layout_.fontSize);
    const float step = lineHeight + effectiveSpacingY(), top = drawingDimensions().w;
    auto lineOf = [&](std::size_t index) {
        std::size_t line = 0;
        for (std::size_t l = 0; l < layout_.lines.size(); ++l)
            if (layout_.lines[l].first <= index) line = l;
        return line;
    };
    // A selection may run backwards, so its ends are put in order here; negative ones count as 0.
    const std::size_t from = static_cast<std::size_t>(std::max(0, std::min(start, end)));
    const std::size_t to = static_cast<std::size_t>(std::max(0, std::max(start, end)));
    if (caret) {
        // The caret stands at end, not at the larger index, so it follows the moving side of a
        // selection.
        const std::size_t at = static_cast<std::size_t>(std::max(0, end)), line = lineOf(at);
        const float x = caretX(placed, at, line), lineTop = top - static_cast<float>(line) * step;
        caret->addRect({x, lineTop - lineHeight, x + 1, lineTop}, {0, 0, 0, 0}, caretColor);
    }
    if (highlight && from < to) {
        // One rectangle per line: with "abc" from index 0 and "def" from index 4, selecting 1 to 5
        // covers "bc" on the first line and "d" on the second.
        for (std::size_t l = lineOf(from); l <= lineOf(to) && l < layout_.lines.size(); ++l) {
            const TextLine& line = layout_.lines[l];
            const float left = caretX(placed, std::max(from, line.first), l);
            const float right = caretX(placed, std::min(to, line.first + line.text.size()), l);
            const float lineTop = top - static_cast<float>(l) * step;
            // Lines where nothing is selected, empty ones among them, have equal edges and get no
            // rectangle.
            if (right > left)
                highlight->addRect({left, lineTop - lineHeight, right, lineTop}, {0, 0, 0, 0}, highlightColor);
        }
    }
}

int UILabel::CalculateOffsetToFit(const std::string& text) const {
    FontMetrics& metrics = font()->metrics();
    const std::u32string chars = decodeUtf8(text);
    const float room = static_cast<float>(width());
    // Counts the characters to drop from the front so that the tail fits the width. When not even
    // the last one fits, the result is the full length.
    std::size_t offset = 0;
    while (offset < chars.size() &&
           metrics.measure(std::u32string_view(chars).substr(offset), fontSize_, effectiveSpacingX()) > room)
        ++offset;
    return static_cast<int>(offset);
}

std::optional<std::string> UILabel::Wrap(const std::string& text, int height) const {
    FontMetrics& metrics = font()->metrics();
    const std::u32string chars = decodeUtf8(text);
    std::vector<TextLine> lines = wrapText(chars, fontSize_, effectiveSpacingX(), static_cast<float>(width()), metrics);
    const float lineHeight = metrics.lineHeight(fontSize_);
    std::size_t fit = lines.size();
    while (fit > 0 && fit * lineHeight + (fit - 1) * effectiveSpacingY() > static_cast<float>(height)) --fit;
    // The line limit applies on top of the height; 0 sets none.
    if (maxLineCount > 0) fit = std::min<std::size_t>(fit, maxLineCount);
    std::string joined;
    for (std::size_t i = 0; i < fit; ++i) joined += (i ? "\n" : "") + encodeUtf8(lines[i].text);
    // If any line had to be left out there is no result, rather than a shortened text.
    if (fit < lines.size()) return std::nullopt;
    return joined;
}

void UILabel::ApplyOffset(UIGeometry& geometry, int start, glm::vec2 offset) const {
    // start counts vertices, not characters, and everything from there to the end moves.
    for (std::size_t i = static_cast<std::size_t>(std::max(start, 0)); i < geometry.verts.size(); ++i)
        geometry.verts[i] += glm::vec3(offset, 0);
}

void UILabel::ApplyShadow(UIGeometry& geometry, int start, int end, float x, float y) const {
    const std::size_t first = static_cast<std::size_t>(std::clamp(start, 0, geometry.vertexCount()));
    // An end before start is raised to it, which makes the range empty and adds no shadow.
    const std::size_t last = static_cast<std::size_t>(std::clamp(end, static_cast<int>(first), geometry.vertexCount()));
    UIGeometry part;
    part.verts.assign(geometry.verts.begin() + first, geometry.verts.begin() + last);
    part.uvs.assign(geometry.uvs.begin() + first, geometry.uvs.begin() + last);
    part.cols.assign(geometry.cols.begin() + first, geometry.cols.begin() + last);
    UIGeometry shadow;
    // The offset is added as given, without the turned sign of the label's own shadow, so a
    // negative y moves it down.
    shadow.addCopy(part, {x, y}, effectColor);
    // Goes in before the range so that the text draws over its shadow. The originals move up by
    // the range's length: for 4 to 8 the shadow takes 4 to 7 and the text 8 to 11. All three lists
    // need the same insertion to stay in step.
    geometry.verts.insert(geometry.verts.begin() + first, shadow.verts.begin(), shadow.verts.end());
    geometry.uvs.insert(geometry.uvs.begin() + first, shadow.uvs.begin(), shadow.uvs.end());
    geometry.cols.insert(geometry.cols.begin() + first, shadow.cols.begin(), shadow.cols.end());
}

void UILabel::MakePixelPerfect() {
    const glm::vec2 size = printedSize();
    if (overflow_ == Overflow::ResizeFreely || overflow_ == Overflow::ResizeHeight || size.x <= 0)
        return;  // the sizing modes keep the widget at the text already
    // Rounded up, since cutting off a fraction would make the box smaller than the text.
    SetDimensions(static_cast<int>(std::ceil(size.x)), static_cast<int>(std::ceil(size.y)));
}

void UILabel::tearDown() {
    // Dropping the callback also releases whatever it has captured.
    customModifier = nullptr;
    UIWidget::tearDown();
}

void UILabel::update() {
    UIWidget::update();
    // The sizing modes make the widget as large as its text.
    if (overflow_ == Overflow::ResizeFreely) {
        // The new box makes the next refresh lay out again, but wrapping in this mode does not
        // look at the box, so the size settles.
        const glm::vec2 size = printedSize();
        SetDimensions(static_cast<int>(std::ceil(size.x)), static_cast<int>(std::ceil(size.y)));
    } else if (overflow_ == Overflow::ResizeHeight) {
        // Only the height follows; the width stays because it is what the lines are wrapped to.
        setHeight(static_cast<int>(std::ceil(printedSize().y)));
    }
}

}  // namespace orn::ui
