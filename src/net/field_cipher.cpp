/*
 * Chains the DES, Base64 and URL escaping steps, and undoes them in reverse order; isUrl must be
 * the same in both directions.
 */
#include "net/field_cipher.h"

#include "net/base64.h"
#include "net/des_cbc.h"
#include "net/url_escape.h"

namespace orn::field_cipher {

std::string encrypt(std::string_view plain, bool isUrl, std::string_view keyIv) {
    std::string text = base64::encode(des_cbc::encrypt(plain, keyIv));
    // Base64's "+", "/" and "=" have meanings of their own in form data.
    return isUrl ? url::escape(text) : text;
}

std::optional<std::string> decrypt(std::string_view text, bool isUrl, std::string_view keyIv) {
    if (text.empty()) return std::nullopt;
    return des_cbc::decrypt(base64::decode(isUrl ? url::unescape(text) : std::string(text)), keyIv);
}

}  // namespace orn::field_cipher
