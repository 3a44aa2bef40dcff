/*
 * Converts text to and from its URL form byte by byte; escaping turns a literal '+' or '%' into
 * %XX, so unescaping cannot mistake it for a space or an escape.
 */
#include "engine/url_escape.h"

#include "engine/hex_digit.h"

namespace orn::engine {

std::string escapeURL(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    // Unsigned, so that bytes from 128 up give a digit index of 8 to 15 and not a negative one:
    // 0xC3 becomes %C3.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            escaped += static_cast<char>(c);
        } else if (c == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            escaped += digits[c >> 4];
            escaped += digits[c & 15];
        }
    }
    return escaped;
}

std::string unEscapeURL(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            plain += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
                   hexDigitValue(text[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a '+'. Decoded bytes are not scanned again, so "%2541"
            // ends as "%41".
            plain += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            plain += c;
        }
    }
    return plain;
}

}  // namespace orn::engine
