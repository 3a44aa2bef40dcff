#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/renderer.h"

namespace orn::engine {

// Draws a strip through its points. The points are in world space with useWorldSpace, else
// in its object's space (they move with it). Width and colour run from the start values at
// the first point to the end values at the last, by the share of the points passed.
class LineRenderer : public Renderer {
public:
    std::string_view typeName() const override { return "LineRenderer"; }
    std::shared_ptr<Object> copy() const override;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points sit at the origin; a negative count is refused (std::invalid_argument).
    void setPositionCount(int count);
    // An index outside the points is refused (std::out_of_range).
    glm::vec3 position(int index) const;
    void setPosition(int index, const glm::vec3& position);
    const std::vector<glm::vec3>& positions() const { return positions_; }
    void setPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
    // Where the point is in the world, whichever space it was given in.
    glm::vec3 worldPosition(int index) const;

    bool useWorldSpace = true;
    float startWidth = 1;
    float endWidth = 1;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};

    // At point index (of positionCount): the start value at the first, the end value at the last.
    float widthAt(int index) const;
    glm::vec4 colorAt(int index) const;

private:
    void checkIndex(int index) const;
    float share(int index) const;

    std::vector<glm::vec3> positions_{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
};

}  // namespace orn::engine
