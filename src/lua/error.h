#pragma once

#include <stdexcept>
#include <string>

namespace orn::lua {

// A Lua error that reached the host: the script's message and the Lua stack where it was raised.
class Error : public std::runtime_error {
public:
    explicit Error(std::string message, std::string traceback = {});

    const std::string& message() const noexcept { return message_; }
    // "stack traceback:\n\t..." lines; empty for errors raised before any code ran (syntax errors).
    const std::string& traceback() const noexcept { return traceback_; }

private:
    std::string message_;
    std::string traceback_;
};

// A value of the wrong kind at a stack slot. Stack<T>::check throws it (a C++ exception, so that
// converted arguments are destroyed properly under PUC Lua's longjmp); the trampoline turns it into
// "bad argument #n to 'name' (reason)".
class ArgumentError : public std::runtime_error {
public:
    ArgumentError(int index, const std::string& reason);

    // Absolute stack slot of the bad value.
    int index() const noexcept { return index_; }

private:
    int index_;
};

}  // namespace orn::lua
