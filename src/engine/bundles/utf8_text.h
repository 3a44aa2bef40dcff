#pragma once
// Whether bytes from a file are well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF.

#include <string_view>

namespace orn::engine {

bool isUtf8(std::string_view text);

}  // namespace orn::engine
