#pragma once
// Engine classes as scripts know them (Transform, Camera, Root), for the errors that
// scripts read: never the host's C++ names.

#include <string>
#include <typeinfo>

#include "engine/scene/object.h"

namespace orn::scriptapi {

// The registered class name, else the C++ name without its namespaces.
std::string scriptClassName(const std::type_info& type);
// The same for the object's own class; a component class without a registered name
// answers its component type name.
std::string scriptClassName(const engine::Object& object);

}  // namespace orn::scriptapi
