/*
 * Wraps nettle's raw Base64 calls in strings: each function sizes its buffer beforehand, and
 * decoding trims it afterwards.
 */
#include "net/base64.h"

#include <cstdint>
#include <stdexcept>

#include <nettle/base64.h>

namespace orn::base64 {

std::string encode(std::string_view bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    return out;
}

std::string decode(std::string_view text) {
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    // An upper bound: "QQ==" reserves 3 bytes but decodes to 1, hence the resize below.
    std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
    size_t length = out.size();
    if (!base64_decode_update(&ctx, &length, reinterpret_cast<uint8_t*>(out.data()), text.size(), text.data()) ||
        !base64_decode_final(&ctx))
        throw std::invalid_argument("The input is not a valid Base-64 string");
    out.resize(length);
    return out;
}

}  // namespace orn::base64
