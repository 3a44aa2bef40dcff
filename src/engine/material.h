#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/shader.h"

namespace orn::engine {

// How a renderer draws: a shader with its numeric and texture properties. Stored in bundles as
// JSON: {"shader": "Unlit", "floats": {"_Alpha": 0.5}, "textures": {"_MainTex": "hero"}}.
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
    // From the stored form; the shader is the live one of that name, or a new one known by it.
    // nullptr with `why` filled when the bytes are not that form.
    static std::shared_ptr<Material> decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why);

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
    const std::map<std::string, double>& floats() const { return floats_; }
    // Property to the name of a texture (in this bundle or another).
    const std::map<std::string, std::string>& textures() const { return textures_; }

    std::shared_ptr<Object> copy() const override {
        auto copied = std::make_shared<Material>(ConstructionKey{}, name(), shader_);
        copied->floats_ = floats_;
        copied->textures_ = textures_;
        return copied;
    }

private:
    std::shared_ptr<Shader> shader_;
    std::map<std::string, double> floats_;
    std::map<std::string, std::string> textures_;
};

}  // namespace orn::engine
