#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace orn::engine {

// A texture of six square faces (+x, -x, +y, -y, +z, -z), as cameras render the
// surroundings of a point into it; the faces lie one after the other in the pixels.
class Cubemap : public Texture {
    struct ConstructionKey {};

public:
    static constexpr int kMaxSide = 16384;
    static constexpr int kFaces = 6;

    // Already in the object table, all faces transparent black. Throws
    // std::invalid_argument for a side outside 1..kMaxSide.
    static std::shared_ptr<Cubemap> create(int size);
    Cubemap(ConstructionKey, uint32_t size);

    int dimension() const override { return 4; }

    // Fills the faces whose bit is set in faceMask with color.
    void clear(glm::vec4 color, int faceMask = 0x3f);
    // Throws std::out_of_range outside the faces.
    glm::vec4 getPixel(int face, int x, int y) const;
};

}  // namespace orn::engine
