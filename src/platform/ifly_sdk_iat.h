#pragma once
// Speech input: recorded audio goes to the Java bridge iFlySDK; its answer comes back as a
// message (OnIatSuccMessage / OnIatFailMessage on "App") and reaches the stored callbacks.

#include <cstdint>
#include <string>
#include <vector>

#include "core/delegate.h"

namespace orn::platform {

class iFlySDK_IAT {
public:
    static inline DelegatePtr onSucc;
    static inline DelegatePtr onFail;

    // Stores the callbacks (replacing earlier ones) and returns "iFlySDK_IAT_Run"'s answer.
    static int32_t Run(const std::vector<uint8_t>& buffer, int32_t size, const DelegatePtr& cbSucc,
                       const DelegatePtr& cbFail);
    static void SuccCallback(const std::string& str);
    static void FailCallback(const std::string& str);
};

}  // namespace orn::platform
