/*
 * Keeps a line's points and works out the width, colour and world position at each. Access by
 * index passes through checkIndex, directly or by way of position and share, so a bad index throws
 * before a point is read or written.
 */
#include "engine/render/line_renderer.h"

#include <stdexcept>
#include <string>

#include "engine/scene/member_copy.h"
#include "engine/scene/transform.h"

namespace orn::engine {

std::shared_ptr<Object> LineRenderer::copy() const {
    using L = LineRenderer;
    // Names the six data members this class declares; one added to the class has to be listed here
    // to reach the copy.
    auto made = copyOfMembers(*this, &L::positions_, &L::useWorldSpace, &L::startWidth, &L::endWidth, &L::startColor,
                              &L::endColor);
    copySettingsTo(*made);
    return made;
}

void LineRenderer::setPositionCount(int count) {
    // Tested before the cast, which would turn -1 into a huge size.
    if (count < 0) throw std::invalid_argument("LineRenderer: negative position count " + std::to_string(count));
    // Growing keeps the points already there, and shrinking drops them from the end.
    positions_.resize(static_cast<std::size_t>(count), glm::vec3(0.0f));
}

void LineRenderer::checkIndex(int index) const {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("LineRenderer: no point " + std::to_string(index) + " of " +
                                std::to_string(positionCount()));
}

glm::vec3 LineRenderer::position(int index) const {
    checkIndex(index);
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::setPosition(int index, const glm::vec3& position) {
    checkIndex(index);
    positions_[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::worldPosition(int index) const {
    const glm::vec3 point = position(index);
    return useWorldSpace ? point : transform().transformPoint(point);
}

float LineRenderer::share(int index) const {
    checkIndex(index);
    // Four points give 0, 1/3, 2/3 and 1. A single point gets 0, the start value, which also
    // avoids dividing by zero.
    return positionCount() > 1 ? static_cast<float>(index) / static_cast<float>(positionCount() - 1) : 0.0f;
}

float LineRenderer::widthAt(int index) const {
    const float t = share(index);
    return startWidth + (endWidth - startWidth) * t;
}

glm::vec4 LineRenderer::colorAt(int index) const { return glm::mix(startColor, endColor, share(index)); }

}  // namespace orn::engine
