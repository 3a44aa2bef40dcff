#pragma once
// The app's Java classes by fully qualified name: they share the package of the SDK bridge
// class (OrnPlatform::JaveClassName), which is a build setting.

#include <string>
#include <string_view>

namespace orn::platform {

std::string javaAppClass(std::string_view simpleName);

}  // namespace orn::platform
