#pragma once
// Text crosses to Java as UTF-16 (never the JNI's modified UTF-8, which splits characters
// outside the basic plane, such as emoji, into surrogates encoded one by one).

#include <string>
#include <string_view>

namespace orn::platform {

// Malformed input (bad bytes, lone surrogates) becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace orn::platform
