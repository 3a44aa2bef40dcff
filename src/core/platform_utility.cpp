/*
 * Answers most questions straight from the engine's settings at each call, keeping no copy, while
 * the platform name comes from OrnPlatform.
 */
#include "core/platform_utility.h"

#include "core/platform.h"
#include "engine/application.h"

namespace orn {

using engine::Application;

std::string OrnPlatformUtility::getVersion() { return Application::settings().version; }

// Reports the target set in OrnPlatform, not the machine it runs on: "win" until targetPlatform is
// changed from its default.
std::string OrnPlatformUtility::getPlatformName() {
    switch (OrnPlatform::targetPlatform) {
        case OrnPlatform::PlatformName::Android:
            return "android";
        case OrnPlatform::PlatformName::Ios:
            return "ios";
        case OrnPlatform::PlatformName::Window:
            return "win";
        case OrnPlatform::PlatformName::Mac:
            return "mac";
    }
    // Reached only when targetPlatform holds a number outside the four enumerators, such as a cast
    // 4.
    return "editor";
}

std::string OrnPlatformUtility::getBundleIdentifier() { return Application::settings().identifier; }
std::string OrnPlatformUtility::getCompanyName() { return Application::settings().companyName; }
std::string OrnPlatformUtility::getProductName() { return Application::settings().productName; }
std::string OrnPlatformUtility::getPhoneModel() { return Application::settings().deviceUniqueIdentifier; }
void OrnPlatformUtility::installApp(const std::string& fileName) { Application::openURL(fileName); }

}  // namespace orn
