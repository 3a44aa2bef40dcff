/*
 * Hands audio to Java and keeps one static pair of callbacks for the answer, so a second Run()
 * before the first answer redirects that answer to the new pair.
 */
#include "platform/ifly_sdk_iat.h"

#include "platform/java_classes.h"
#include "platform/java_side.h"

namespace orn::platform {

int32_t iFlySDK_IAT::Run(const std::vector<uint8_t>& buffer, int32_t size, const DelegatePtr& cbSucc,
                         const DelegatePtr& cbFail) {
    // Set before the Java call, so an answer that comes during it finds them.
    onSucc = cbSucc;
    onFail = cbFail;
    return javaInt(javaAppClass("iFlySDK"), "iFlySDK_IAT_Run", {buffer, size});
}

void iFlySDK_IAT::SuccCallback(const std::string& str) {
    if (onSucc) onSucc->call({Value(str)});
}

void iFlySDK_IAT::FailCallback(const std::string& str) {
    if (onFail) onFail->call({Value(str)});
}

}  // namespace orn::platform
