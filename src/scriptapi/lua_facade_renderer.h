#pragma once
// The renderer facade is described in two glue files; this one adds the lighting members
// (shadows, probes, lightmaps, property blocks) to the builder of the other.

#include "engine/render/renderer.h"
#include "scriptapi/facade_builder.h"

namespace orn::scriptapi::glue {
void describeRendererLighting(FacadeBuilder<engine::Renderer>& b);
}
