/*
 * Builds the Lua layer's exceptions; what() of an Error carries message and traceback together.
 */
#include "lua/error.h"

namespace orn::lua {

namespace {

std::string joined(const std::string& message, const std::string& traceback) {
    return traceback.empty() ? message : message + "\n" + traceback;
}

}  // namespace

// The base is initialised first, so joined() reads both strings before they are moved.
Error::Error(std::string message, std::string traceback)
    : std::runtime_error(joined(message, traceback)), message_(std::move(message)), traceback_(std::move(traceback)) {}

ArgumentError::ArgumentError(int index, const std::string& reason) : std::runtime_error(reason), index_(index) {}

}  // namespace orn::lua
