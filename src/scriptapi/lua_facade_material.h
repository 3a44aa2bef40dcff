#pragma once
// The material facade's two glue files: lua_facade_material.cpp makes the builder and
// describes the material as a whole, lua_facade_material_properties.cpp the members keyed by
// a shader property.

#include "engine/render/material.h"
#include "scriptapi/facade_builder.h"

namespace orn::scriptapi::glue {
void describeMaterialProperties(FacadeBuilder<engine::Material>& b);
}  // namespace orn::scriptapi::glue
