#pragma once

#include <string>
#include <string_view>

namespace orn::engine {

// URL escaping of form values: letters, digits and "-_.~" stay, a space becomes '+',
// every other byte (UTF-8 included) becomes %XX.
std::string escapeURL(std::string_view text);
// The reverse: '+' is a space and %XX a byte; a '%' not followed by two hex digits stays.
std::string unEscapeURL(std::string_view text);

}  // namespace orn::engine
