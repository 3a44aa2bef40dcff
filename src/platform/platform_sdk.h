#pragma once
// OrnPlatformSDK: a module whose operations call the static methods of the same name on
// the app's Java class OrnAndroidSDK and hand each answer to the module's script.

#include <string>

#include "core/module.h"

namespace orn::platform {

class OrnPlatformSDK : public OrnModule {
public:
    void initSDK();
    void loginSDK(const Values& parm);
    void logoutSDK(const Values& parm);
    void pay(const Values& parm);
    void switchSDKAccount(const Values& parm);
    void showUserCenter(const Values& parm);
    void exitSDK(const Values& parm);
    void showToolButton(const Values& parm);

    // "true"/"false" in any letter case; anything else throws std::runtime_error.
    bool canSwitchAccount();
    std::string getAppID();
    std::string getAppKey();
    bool getIsLogined();
    bool getIsSDKInited();
    std::string getSDKInfo();

    virtual void onSDKCallBack(const std::string& jsonCode);

    // The reply JSON an operation's script hears when Java answered nothing: {"mod":"<mod>", "rs":1}.
    static std::string emptyReply(const std::string& mod);

private:
    void call(const std::string& method, const Values& parm, const std::string& scriptMethod, const std::string& mod);
    bool query(const std::string& method);
};

}  // namespace orn::platform
