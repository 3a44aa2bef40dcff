#pragma once

// The parts of the camera facade described in glue files of their own, on the one builder
// that lua_facade_camera.cpp makes.

#include "engine/render/camera.h"
#include "scriptapi/facade_builder.h"

namespace orn::scriptapi::glue {

using CameraFacade = FacadeBuilder<engine::Camera>;

// Matrices, point conversions, rays, stereo eyes and the physical camera
// (lua_facade_camera_views.cpp).
void describeCameraViews(CameraFacade& b);
// Targets, command buffers, rendering and its callbacks (lua_facade_camera_rendering.cpp).
void describeCameraRendering(CameraFacade& b);

}  // namespace orn::scriptapi::glue
