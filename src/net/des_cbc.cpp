/*
 * Enciphers and deciphers whole strings with nettle's DES in CBC mode, adding and checking the
 * padding itself. Both directions first build the key schedule through keyed, which rejects
 * unusable keys, and then chain the blocks from a fresh IV. No state is kept between calls.
 */
#include "net/des_cbc.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <nettle/cbc.h>
#include <nettle/des.h>

namespace orn::des_cbc {

namespace {

const uint8_t* bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }
uint8_t* bytes(std::string& s) { return reinterpret_cast<uint8_t*>(s.data()); }

des_ctx keyed(std::string_view keyIv) {
    if (keyIv.size() != kBlock)
        throw std::invalid_argument("the DES key must be exactly 8 bytes, not " + std::to_string(keyIv.size()));
    des_ctx ctx;
    if (!des_set_key(&ctx, bytes(keyIv))) throw std::invalid_argument("the DES key is a weak key; choose another");
    return ctx;
}

// nettle's CBC functions hand the context over as const void*, while the DES functions take a
// des_ctx*. These adapters cast the context, so no function is called through a pointer of another
// type.
void encryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void decryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

// cbc_* advances the IV it is given, so every call starts from a fresh copy.
std::array<uint8_t, kBlock> ivOf(std::string_view keyIv) {
    std::array<uint8_t, kBlock> iv;
    std::memcpy(iv.data(), keyIv.data(), kBlock);
    return iv;
}

}  // namespace

void checkKey(std::string_view keyIv) { keyed(keyIv); }

std::string encrypt(std::string_view plain, std::string_view keyIv) {
    des_ctx ctx = keyed(keyIv);
    // Always 1 to 8: 5 bytes get three bytes of value 3, and 8 bytes get eight of value 8. The
    // last byte thus always tells decrypt how much to remove.
    const size_t pad = kBlock - plain.size() % kBlock;
    std::string padded(plain);
    padded.append(pad, static_cast<char>(pad));
    std::string out(padded.size(), '\0');
    auto iv = ivOf(keyIv);
    cbc_encrypt(&ctx, encryptBlocks, kBlock, iv.data(), padded.size(), bytes(out), bytes(padded));
    return out;
}

std::optional<std::string> decrypt(std::string_view cipher, std::string_view keyIv) {
    // The key is checked before the cipher text, so a bad key throws even when the text is empty.
    des_ctx ctx = keyed(keyIv);
    // The cipher library asserts on partial blocks; they are bad input, not a crash.
    if (cipher.empty() || cipher.size() % kBlock != 0) return std::nullopt;
    std::string out(cipher.size(), '\0');
    auto iv = ivOf(keyIv);
    cbc_decrypt(&ctx, decryptBlocks, kBlock, iv.data(), cipher.size(), bytes(out), bytes(cipher));
    const auto pad = static_cast<uint8_t>(out.back());
    bool valid = pad >= 1 && pad <= kBlock;
    // A last byte of 3 demands that the last three bytes all be 3. The range check before it keeps
    // the loop inside the final block.
    for (size_t i = 0; valid && i < pad; ++i) valid = static_cast<uint8_t>(out[out.size() - 1 - i]) == pad;
    if (!valid) throw std::runtime_error("Padding is invalid and cannot be removed.");
    out.resize(out.size() - pad);
    return out;
}

}  // namespace orn::des_cbc
