#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object.h"
#include "engine/shader.h"

namespace orn::engine {

// How a renderer draws: a shader, named colour/number/vector properties, textures by name, a
// render queue and shader keywords. A property never set reads as zero (white for "_Color").
// Stored in bundles as JSON: {"shader": "Unlit", "floats": {"_Alpha": 0.5}, "textures": {"_MainTex": "hero"}}.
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

    bool hasProperty(const std::string& name) const {
        return colors_.contains(name) || floats_.contains(name) || vectors_.contains(name);
    }
    glm::vec4 color(const std::string& name) const {
        auto it = colors_.find(name);
        return it != colors_.end() ? it->second : name == "_Color" ? glm::vec4(1.0f) : glm::vec4(0.0f);
    }
    void setColor(const std::string& name, const glm::vec4& value) { colors_[name] = value; }
    float getFloat(const std::string& name) const {
        auto it = floats_.find(name);
        return it != floats_.end() ? it->second : 0.0f;
    }
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    glm::vec4 vector(const std::string& name) const {
        auto it = vectors_.find(name);
        return it != vectors_.end() ? it->second : glm::vec4(0.0f);
    }
    void setVector(const std::string& name, const glm::vec4& value) { vectors_[name] = value; }

    // -1 until set: the shader's own queue.
    int renderQueue() const { return renderQueue_; }
    void setRenderQueue(int queue) { renderQueue_ = queue; }

    bool isKeywordEnabled(const std::string& keyword) const {
        return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
    }
    void enableKeyword(const std::string& keyword) {
        if (!isKeywordEnabled(keyword)) keywords_.push_back(keyword);
    }
    void disableKeyword(const std::string& keyword) { std::erase(keywords_, keyword); }
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }

    std::shared_ptr<Object> copy() const override {
        auto material = std::make_shared<Material>(ConstructionKey{}, name(), shader_);
        material->colors_ = colors_;
        material->floats_ = floats_;
        material->vectors_ = vectors_;
        material->textures_ = textures_;
        material->renderQueue_ = renderQueue_;
        material->keywords_ = keywords_;
        return material;
    }

private:
    std::shared_ptr<Shader> shader_;
    std::map<std::string, glm::vec4> colors_;
    std::map<std::string, double> floats_;
    std::map<std::string, std::string> textures_;
    std::map<std::string, glm::vec4> vectors_;
    int renderQueue_ = -1;
    std::vector<std::string> keywords_;
};

}  // namespace orn::engine
