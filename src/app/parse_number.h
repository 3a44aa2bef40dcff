#pragma once
// A whole command-line argument as a number: no sign tricks, no trailing text.

#include <charconv>
#include <string>

namespace orn::app {

template <class N>
bool parseNumber(const std::string& text, N& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace orn::app
