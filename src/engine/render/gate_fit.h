#pragma once

namespace orn::engine {

// How a physical camera's sensor is fitted to the viewport when their aspects differ:
// Vertical keeps the sensor height, Horizontal its width, Fill crops the sensor to fill the
// viewport, Overscan shows all of it, None stretches the sensor over the viewport.
enum class GateFitMode { None = 0, Vertical = 1, Horizontal = 2, Fill = 3, Overscan = 4 };

struct GateFitParameters {
    GateFitMode mode = GateFitMode::Horizontal;
    float aspect = 1.0f;  // of the viewport, width / height
};

// The mode for a script's number; throws std::invalid_argument for one that is no mode.
GateFitMode gateFitModeOf(int mode);

}  // namespace orn::engine
