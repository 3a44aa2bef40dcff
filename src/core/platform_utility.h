#pragma once
// Facts about the installed application and the device, for the scripts.

#include <string>

namespace orn {

class OrnPlatformUtility {
public:
    static void init() {}
    static std::string getVersion();
    // By OrnPlatform::targetPlatform: "android", "ios", "win", "mac"; "editor" otherwise.
    static std::string getPlatformName();
    static std::string getBundleIdentifier();
    static std::string getCompanyName();
    static std::string getProductName();
    // The device's unique identifier (not its model name).
    static std::string getPhoneModel();
    // Hands the file to the system's open-URL facility (opens a downloaded installer).
    static void installApp(const std::string& fileName);
};

}  // namespace orn
