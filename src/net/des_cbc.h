#pragma once
// DES in CBC mode with PKCS#7 padding, one 8-byte text serving as both key and IV: the
// cipher of the web services' form fields and answers.

#include <optional>
#include <string>
#include <string_view>

namespace orn::des_cbc {

inline constexpr size_t kBlock = 8;

// Throws std::invalid_argument unless `keyIv` is exactly 8 bytes and not a weak DES key.
// The message never contains the key.
void checkKey(std::string_view keyIv);
// The cipher bytes of `plain`, padded to whole blocks (a full block when already whole).
std::string encrypt(std::string_view plain, std::string_view keyIv);
// The plain bytes; nullopt when `cipher` is empty or not whole blocks. Throws
// std::runtime_error when the padding is wrong (a wrong key, or damaged text).
std::optional<std::string> decrypt(std::string_view cipher, std::string_view keyIv);

}  // namespace orn::des_cbc
