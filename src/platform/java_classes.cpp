/*
 * Swaps the bridge class's simple name for another: with "a.b.Bridge", "Tools" gives "a.b.Tools";
 * without a dot the name stays bare.
 */
#include "platform/java_classes.h"

#include "core/platform.h"

namespace orn::platform {

std::string javaAppClass(std::string_view simpleName) {
    const std::string& bridge = OrnPlatform::JaveClassName;
    auto dot = bridge.rfind('.');
    std::string package = dot == std::string::npos ? std::string() : bridge.substr(0, dot + 1);
    return package + std::string(simpleName);
}

}  // namespace orn::platform
