#pragma once
// A script function bound once that takes one byte string per call: the network module
// hands every received message to "OnNetworkReceived" through it. It uses the typed call
// (the function resolved at bind time, the bytes pushed straight onto the stack, no result
// read back), and a batch of calls shares one traceback handler.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>

#include "core/script_references.h"

namespace orn {

class OrnBytesFunction {
public:
    OrnBytesFunction();
    ~OrnBytesFunction();
    OrnBytesFunction(const OrnBytesFunction&) = delete;
    OrnBytesFunction& operator=(const OrnBytesFunction&) = delete;

    // Binds the script function behind `function` (an OrnFunction); unbound for anything
    // else or null. Returns isBound().
    bool bind(const FunctionPtr& function);
    bool isBound() const;
    void reset();

    using BytesAt = std::function<std::span<const uint8_t>(size_t index)>;
    using OnError = std::function<void(const std::exception& error)>;
    // Calls the function with the byte strings 0 to count - 1 in order. An error raised by
    // one call goes to `onError`, and the next call runs. Nothing happens when unbound.
    void callEach(size_t count, const BytesAt& bytesAt, const OnError& onError) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace orn
