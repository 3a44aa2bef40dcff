#pragma once
// Standard Base64 with padding (the alphabet with "+" and "/").

#include <string>
#include <string_view>

namespace orn::base64 {

std::string encode(std::string_view bytes);
// Throws std::invalid_argument for text that is not Base64 or whose padding is wrong.
std::string decode(std::string_view text);

}  // namespace orn::base64
