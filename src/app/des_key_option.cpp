/*
 * Picks the DES key from the command line or else the environment, and checks it before handing it
 * over.
 */
#include "app/des_key_option.h"

#include <cstdlib>
#include <stdexcept>

#include "net/des_cbc.h"

namespace orn::app {

std::optional<std::string> chosenDesKey(const std::optional<std::string>& fromCommandLine, std::string& error) {
    std::optional<std::string> key = fromCommandLine;
    const char* source = "--des-key";
    if (!key) {
        if (const char* env = std::getenv(kDesKeyVariable)) key = env;
        source = kDesKeyVariable;
    }
    if (!key) return std::nullopt;
    try {
        des_cbc::checkKey(*key);
    } catch (const std::invalid_argument& e) {
        // A refused key also returns nullopt; the caller tells it from no key by error.
        error = std::string(source) + ": " + e.what();
        return std::nullopt;
    }
    return key;
}

}  // namespace orn::app
