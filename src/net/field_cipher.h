#pragma once
// The wire form of an enciphered form field or answer: DES-CBC (key and IV the same 8
// bytes), then standard Base64, then, for form fields, URL escaping. Shared by the web
// requests and the development web service, which each pass the key they hold.

#include <optional>
#include <string>
#include <string_view>

namespace orn::field_cipher {

std::string encrypt(std::string_view plain, bool isUrl, std::string_view keyIv);
// nullopt for empty text or a cipher of partial blocks; throws for text that is not Base64
// and for bad padding (wrong key, damaged text).
std::optional<std::string> decrypt(std::string_view text, bool isUrl, std::string_view keyIv);

}  // namespace orn::field_cipher
