/*
 * Measures text through one open FreeType face and converts between UTF-8 and code points.
 * Measuring sums single advances, which are cached by character and size; line heights are cached
 * by size. The face carries a current pixel size that cache misses change, so both lookups set it
 * before reading. Switching fonts replaces the face and empties both caches.
 */
#include "ui/font_metrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/log.h"

namespace orn::ui {

// Owns the FreeType instance. A null handle means it could not start; setFontPath then refuses
// every path and the fallback measures apply.
struct FontMetrics::Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
    }
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
};

FontMetrics& FontMetrics::shared() {
    static FontMetrics metrics(true);
    return metrics;
}

std::unique_ptr<FontMetrics> FontMetrics::open(const std::string& path) {
    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<FontMetrics> metrics(new FontMetrics(false));
    if (!metrics->setFontPath(path)) return nullptr;
    return metrics;
}

FontMetrics::FontMetrics(bool withDefaultFont) : library_(std::make_unique<Library>()) {
    if (withDefaultFont && !setFontPath(kDefaultFontPath))
        engine::Log::warning(std::string("UI font: cannot read ") + kDefaultFontPath +
                             "; text measures by a fixed width of half the font size");
}

FontMetrics::~FontMetrics() {
    // The destructor body runs before library_ is destroyed, so the face is released while its
    // library still exists. FT_Done_FreeType also frees the library's faces, so the opposite order
    // would release this one twice.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

bool FontMetrics::setFontPath(const std::string& path) {
    if (!library_->handle) return false;
    FT_Face face = nullptr;
    // The new face is opened before the old one is released, so a failure leaves font, path and
    // caches as they were. Index 0 takes the first face of a collection file.
    if (FT_New_Face(library_->handle, path.c_str(), 0, &face) != 0) return false;
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    face_ = face;
    path_ = path;
    // Cached values belong to the previous face.
    advances_.clear();
    lineHeights_.clear();
    return true;
}

float FontMetrics::advance(char32_t character, int size) {
    if (size <= 0) return 0;
    auto key = std::make_pair(character, size);
    if (auto found = advances_.find(key); found != advances_.end()) return found->second;
    // Half the size stands in when there is no face or FreeType fails: 10 pixels at size 20. The
    // fallback is cached like a real measure.
    float width = size * 0.5f;
    if (auto* face = static_cast<FT_Face>(face_)) {
        // Advances come in 1/64 pixel, so 640 means 10 pixels. FT_LOAD_NO_BITMAP passes over
        // embedded bitmaps, whose metrics can differ from the outline's.
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) == 0 &&
            FT_Load_Char(face, character, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0)
            width = static_cast<float>(face->glyph->advance.x) / 64.0f;
    }
    advances_.emplace(key, width);
    return width;
}

float FontMetrics::lineHeight(int size) {
    if (size <= 0) return 0;
    if (auto found = lineHeights_.find(size); found != lineHeights_.end()) return found->second;
    float height = static_cast<float>(size);
    if (auto* face = static_cast<FT_Face>(face_); face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) == 0)
        height = static_cast<float>(face->size->metrics.height) / 64.0f;
    lineHeights_.emplace(size, height);
    return height;
}

float FontMetrics::measure(std::u32string_view text, int size, float spacing) {
    float width = 0;
    for (char32_t c : text) width += advance(c, size);
    // Spacing falls between characters, not after the last: three characters with spacing 2 add 4.
    // The size test also keeps the unsigned subtraction from wrapping on empty text.
    if (text.size() > 1) width += spacing * static_cast<float>(text.size() - 1);
    return width;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot
        // start one, such as a stray continuation byte.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E4 B8 AD starts as 0x4, becomes 0x138, then
            // 0x4E2D.
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Skips one byte, not the supposed length, so a valid character right after the damage
            // is still read. A text ending in E4 B8 gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        // The ranges follow how many bits fit in one, two, three or four bytes (7, 11, 16, 21);
        // U+00E9 takes two and becomes C3 A9.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace orn::ui
