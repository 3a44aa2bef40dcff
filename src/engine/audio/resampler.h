#pragma once

#include <span>
#include <vector>

namespace orn::engine {

// Mono sound at `from` Hz as heard at `to` Hz, band-limited (a windowed-sinc resampler, so a
// tone above the new rate's half is filtered out rather than folded back as an alias), aligned
// with the input (the filter's delay is taken out) and round(size * to / from) long.
std::vector<float> resample(std::span<const float> samples, int from, int to);

}  // namespace orn::engine
