#pragma once
// Percent-encoding through the HTTP client library: every byte but the unreserved
// letters, digits and "-._~" becomes %XX.

#include <string>
#include <string_view>

namespace orn::url {

std::string escape(std::string_view text);
// Decodes %XX; "+" stays "+". Malformed escapes stay as they are.
std::string unescape(std::string_view text);

}  // namespace orn::url
