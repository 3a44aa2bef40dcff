#pragma once
// The Texture2DEx description is split over two glue files; this one's pixel members are
// described by the other.

#include "engine/render/texture_2d.h"
#include "scriptapi/facade_builder.h"

namespace orn::scriptapi::glue {

// Pixel, raw data and screen reads and writes, Apply, Resize, Compress, packing, PNG export.
void describeTexture2DPixels(FacadeBuilder<engine::Texture2D>& b);

}  // namespace orn::scriptapi::glue
