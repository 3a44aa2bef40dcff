#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace orn::engine {

// Places rectangles of the given whole-pixel sizes in shelves (tallest first, left to
// right, a new shelf above when a row is full) inside width x height, `padding` pixels
// between neighbours. Answers the bottom-left corner of each in the order given, or
// nothing when they do not all fit.
std::optional<std::vector<glm::ivec2>> packShelves(const std::vector<glm::ivec2>& sizes, int padding, int width,
                                                   int height);

}  // namespace orn::engine
