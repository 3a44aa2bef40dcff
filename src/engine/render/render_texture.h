#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/host_object.h"
#include "engine/render/texture.h"

namespace orn::engine {

class RenderTexture;

// The colour or the depth part of a render texture, as cameras take them for their targets.
class RenderBuffer : public HostObject {
public:
    enum class Kind { Color, Depth };
    RenderBuffer(std::shared_ptr<RenderTexture> texture, Kind kind) : texture_(std::move(texture)), kind_(kind) {}

    const std::shared_ptr<RenderTexture>& texture() const { return texture_; }
    Kind kind() const { return kind_; }

private:
    std::shared_ptr<RenderTexture> texture_;
    Kind kind_;
};

// A texture that cameras render into. Headless rendering only clears it, so its pixels are
// what the last clear left (transparent black at first). A cube render texture holds six
// faces of width x width pixels, one after the other.
class RenderTexture : public Texture {
    struct ConstructionKey {};

public:
    enum class Dimension { Tex2D = 2, Cube = 4 };
    static constexpr int kMaxSide = 16384;

    // Already in the object table. Throws std::invalid_argument for a side outside
    // 1..kMaxSide or a depth other than 0, 16, 24 or 32 bits.
    static std::shared_ptr<RenderTexture> create(int width, int height, int depth = 24);
    RenderTexture(ConstructionKey, uint32_t width, uint32_t height, int depth);

    int depth() const { return depth_; }
    int dimension() const override { return static_cast<int>(dimension_); }
    // A cube needs a square texture; throws std::invalid_argument otherwise.
    void setDimension(int dimension) override;
    bool isCube() const { return dimension_ == Dimension::Cube; }
    int faceCount() const { return isCube() ? 6 : 1; }

    std::shared_ptr<RenderBuffer> colorBuffer() {
        return std::make_shared<RenderBuffer>(self(), RenderBuffer::Kind::Color);
    }
    std::shared_ptr<RenderBuffer> depthBuffer() {
        return std::make_shared<RenderBuffer>(self(), RenderBuffer::Kind::Depth);
    }

    // Fills the faces whose bit is set in faceMask (bit 0 for face 0) with color.
    void clear(glm::vec4 color, int faceMask = 0x3f);
    // Throws std::out_of_range outside the texture.
    glm::vec4 getPixel(int x, int y, int face = 0) const;

private:
    std::shared_ptr<RenderTexture> self() { return sharedAs<RenderTexture>(); }

    int depth_;
    Dimension dimension_ = Dimension::Tex2D;
};

}  // namespace orn::engine
