#pragma once
// A delegate that runs C++ test code, as the scripts' callbacks would run script code.

#include <functional>
#include <memory>

#include "core/delegate.h"

namespace orn::test {

inline DelegatePtr hostDelegate(std::function<void(const Values&)> body) {
    auto call = std::make_shared<OrnHostCall>([body = std::move(body)](const Values& p) {
        body(p);
        return CallResult(Values{});
    });
    return std::make_shared<OrnDelegate>(Values{call});
}

}  // namespace orn::test
