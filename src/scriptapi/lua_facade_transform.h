#pragma once
// The transform facade is described in two translation units, to keep each one quick to build.

#include "engine/scene/transform.h"
#include "scriptapi/facade_builder.h"

namespace orn::scriptapi::glue {

// The members about the hierarchy as a whole: change tracking, its size, the child enumerator.
void describeTransformHierarchy(FacadeBuilder<engine::Transform>& b);

}  // namespace orn::scriptapi::glue
