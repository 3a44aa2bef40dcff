/*
 * Takes markup out of a label's text in one pass, keeping a colour for each character that stays
 * and the character ranges of links. A stack holds the open colours, and each kept character gets
 * the top one. Link ranges count characters of the output, not of the source, so they stay right
 * when tags are dropped.
 */
#include "ui/ui_text_markup.h"

#include <array>

#include "ui/font_metrics.h"

namespace orn::ui {

namespace {

int hexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
    return -1;
}

// "RRGGBB" or "RRGGBBAA" as a colour.
std::optional<glm::vec4> colorCode(std::u32string_view code) {
    if (code.size() != 6 && code.size() != 8) return std::nullopt;
    // Starts at one so that a six-digit code is opaque; each pair fills one channel, "80" giving
    // 128 / 255, about 0.5.
    glm::vec4 color(1);
    for (std::size_t i = 0; i < code.size(); i += 2) {
        const int high = hexDigit(code[i]), low = hexDigit(code[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        color[static_cast<int>(i / 2)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return color;
}

constexpr std::array<std::u32string_view, 14> kStyleTags{U"b",  U"/b",  U"i",    U"/i",  U"u",    U"/u", U"s",
                                                         U"/s", U"sub", U"/sub", U"sup", U"/sup", U"c",  U"/c"};

}  // namespace

TextMarkup plainText(std::u32string_view text) {
    TextMarkup out;
    out.text = text;
    out.colors.assign(text.size(), std::nullopt);
    return out;
}

TextMarkup parseMarkup(std::u32string_view text) {
    TextMarkup out;
    std::vector<glm::vec4> colors;  // the stack "[-]" pops
    std::optional<std::size_t> openLink;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'[') {
            // An unknown tag gives up just its opening bracket and reading goes on right after it,
            // so in "[x[FF0000]" the colour code is still found.
            const std::size_t close = text.find(U']', i + 1);
            if (close != std::u32string_view::npos) {
                const std::u32string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == U"-") {
                    // A surplus "[-]" is dropped without effect.
                    if (!colors.empty()) colors.pop_back();
                } else if (auto color = colorCode(tag)) {
                    colors.push_back(*color);
                } else if (tag.substr(0, 4) == U"url=") {
                    // Links don't nest: a new one ends the one before. An open link is the last in
                    // the list, so back() is the right one to close.
                    if (openLink) out.links.back().end = out.text.size();
                    out.links.push_back({out.text.size(), out.text.size(), encodeUtf8(tag.substr(4))});
                    openLink = out.links.size() - 1;
                } else if (tag == U"/url") {
                    if (openLink) out.links.back().end = out.text.size();
                    openLink.reset();
                } else {
                    known = false;
                    for (std::u32string_view style : kStyleTags) known = known || tag == style;
                }
                if (known) {
                    // The loop's own increment then steps past the closing bracket.
                    i = close;
                    continue;
                }
            }
        }
        out.text.push_back(text[i]);
        // Pushed together with the character, so `colors` and `text` keep the same length.
        out.colors.push_back(colors.empty() ? std::nullopt : std::optional<glm::vec4>(colors.back()));
    }
    if (openLink) out.links.back().end = out.text.size();  // an unclosed link runs to the end
    return out;
}

}  // namespace orn::ui
