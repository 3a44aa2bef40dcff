#pragma once

#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/shader.h"

namespace orn::engine {

// How a renderer draws: a shader and, as the engine grows, its properties.
class Material : public Object {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    Material(ConstructionKey, std::string name, std::shared_ptr<Shader> shader)
        : Object(std::move(name)), shader_(std::move(shader)) {}

    // Already in the object table.
    static std::shared_ptr<Material> create(std::string name, std::shared_ptr<Shader> shader) {
        auto material = std::make_shared<Material>(ConstructionKey{}, std::move(name), std::move(shader));
        adopt(material);
        return material;
    }

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

    std::shared_ptr<Object> copy() const override {
        return std::make_shared<Material>(ConstructionKey{}, name(), shader_);
    }

private:
    std::shared_ptr<Shader> shader_;
};

}  // namespace orn::engine
