#pragma once
// Where the programs take the web services' DES key from: the command line's --des-key,
// else the environment variable ORN_DES_KEY, else the built-in default.

#include <optional>
#include <string>

namespace orn::app {

inline constexpr const char* kDesKeyVariable = "ORN_DES_KEY";

// The key to use instead of the default, or nullopt for none given. A key that is not 8
// bytes (or is weak) sets `error`, which names where it came from but never shows it.
std::optional<std::string> chosenDesKey(const std::optional<std::string>& fromCommandLine, std::string& error);

}  // namespace orn::app
