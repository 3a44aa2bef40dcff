#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace orn::ui {

// Glyph measures of the UI font, read with FreeType: how far each character advances the pen
// and how tall a line is, at a size in pixels. The font is a setting (fontPath; by default the
// packaged WenQuanYi Micro Hei, which covers Chinese); a character the font lacks measures as
// the font's own missing-glyph box. Main thread only.
class FontMetrics {
public:
    static FontMetrics& shared();
    // Measures of another font file; null when it cannot be read.
    static std::unique_ptr<FontMetrics> open(const std::string& path);

    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // Opens another font file; false (and the last font kept) when it cannot be read.
    bool setFontPath(const std::string& path);
    const std::string& fontPath() const { return path_; }
    bool loaded() const { return face_ != nullptr; }
    // The FreeType face (FT_Face) the measures come from, for drawing text with the same glyphs; null
    // when no font could be read.
    void* face() const { return face_; }

    // Pixels the pen moves for the character at a size; 0 for a size of 0 or less.
    float advance(char32_t character, int size);
    // Baseline to baseline.
    float lineHeight(int size);
    // The width of a run of characters with `spacing` pixels between neighbours.
    float measure(std::u32string_view text, int size, float spacing);

    ~FontMetrics();

private:
    explicit FontMetrics(bool withDefaultFont);
    struct Library;

    std::unique_ptr<Library> library_;
    void* face_ = nullptr;  // FT_Face
    std::string path_;
    std::map<std::pair<char32_t, int>, float> advances_;
    std::map<int, float> lineHeights_;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

}  // namespace orn::ui
