#pragma once
// Script values as Java arguments: strings stay strings, booleans booleans, whole numbers
// become int (long beyond 32 bits), other numbers double.

#include <string>

#include "core/value.h"
#include "platform/java_side.h"

namespace orn::platform {

// Throws std::invalid_argument for a value that has no Java form (a table, a function).
JavaArgs toJavaArgs(const Values& values, const std::string& method);

}  // namespace orn::platform
