#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/compute_buffer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"

namespace orn::engine {

// How a renderer draws: a shader, named properties (colours, numbers, vectors, matrices,
// textures with their offset and scale, arrays of those, compute buffers), a render queue,
// shader keywords, tag overrides and the passes it leaves out. A property never set reads as
// the engine's default: zero, white for "_Color", the identity matrix, scale 1 and offset 0.
// Stored in bundles as JSON: {"shader": "Unlit", "floats": {"_Alpha": 0.5}, "textures": {"_MainTex": "hero"}}.
class Material : public Object {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    // Without lighting contributions from emission, as a new material starts.
    static constexpr int kEmissiveIsBlack = 4;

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
    const std::map<std::string, double>& floats() const { return p_.floats; }
    // Property to the name of a texture (in this bundle or another), as stored.
    const std::map<std::string, std::string>& textures() const { return p_.textureNames; }

    bool hasProperty(const std::string& name) const;

    glm::vec4 color(const std::string& name) const;
    void setColor(const std::string& name, const glm::vec4& value) { p_.colors[name] = value; }
    float getFloat(const std::string& name) const;
    void setFloat(const std::string& name, float value) { p_.floats[name] = value; }
    // Integers are kept as numbers, as shaders read them.
    int getInt(const std::string& name) const { return static_cast<int>(getFloat(name)); }
    void setInt(const std::string& name, int value) { setFloat(name, static_cast<float>(value)); }
    glm::vec4 vector(const std::string& name) const;
    void setVector(const std::string& name, const glm::vec4& value) { p_.vectors[name] = value; }
    glm::mat4 matrix(const std::string& name) const;
    void setMatrix(const std::string& name, const glm::mat4& value) { p_.matrices[name] = value; }

    // nullptr when the property holds no live texture.
    std::shared_ptr<Texture> texture(const std::string& name) const;
    // nullptr keeps the property, empty.
    void setTexture(const std::string& name, std::shared_ptr<Texture> texture) {
        p_.textures[name] = std::move(texture);
    }
    // The properties that hold a texture (set here or named in the bundle), in name order.
    std::vector<std::string> texturePropertyNames() const;
    glm::vec2 textureOffset(const std::string& name) const { return textureTransform(name).offset; }
    glm::vec2 textureScale(const std::string& name) const { return textureTransform(name).scale; }
    void setTextureOffset(const std::string& name, const glm::vec2& offset) {
        p_.textureTransforms[name].offset = offset;
    }
    void setTextureScale(const std::string& name, const glm::vec2& scale) { p_.textureTransforms[name].scale = scale; }

    void setBuffer(const std::string& name, std::shared_ptr<ComputeBuffer> buffer);
    // nullptr when none was set.
    std::shared_ptr<ComputeBuffer> buffer(const std::string& name) const;

    // Arrays replace what the property held; an empty one is refused (std::invalid_argument).
    // Reading one never set answers an empty array.
    void setFloatArray(const std::string& name, const std::vector<float>& values);
    void setColorArray(const std::string& name, const std::vector<glm::vec4>& values);
    void setVectorArray(const std::string& name, const std::vector<glm::vec4>& values);
    void setMatrixArray(const std::string& name, const std::vector<glm::mat4>& values);
    std::vector<float> floatArray(const std::string& name) const;
    std::vector<glm::vec4> colorArray(const std::string& name) const;
    std::vector<glm::vec4> vectorArray(const std::string& name) const;
    std::vector<glm::mat4> matrixArray(const std::string& name) const;

    // The shader's own queue until set (the geometry queue without a shader).
    int renderQueue() const {
        if (renderQueue_ >= 0) return renderQueue_;
        return shader_ ? shader_->renderQueue() : Shader::kGeometryQueue;
    }
    void setRenderQueue(int queue) { renderQueue_ = queue; }
    int globalIlluminationFlags() const { return giFlags_; }
    void setGlobalIlluminationFlags(int flags) { giFlags_ = flags; }
    bool doubleSidedGI() const { return doubleSidedGI_; }
    void setDoubleSidedGI(bool on) { doubleSidedGI_ = on; }
    bool enableInstancing() const { return instancing_; }
    void setEnableInstancing(bool on) { instancing_ = on; }

    bool isKeywordEnabled(const std::string& keyword) const;
    void enableKeyword(const std::string& keyword);
    void disableKeyword(const std::string& keyword) { std::erase(keywords_, keyword); }
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }
    // Repeats collapse to one.
    void setShaderKeywords(const std::vector<std::string>& keywords);

    // The shader's passes; a material without a shader has none.
    int passCount() const { return shader_ ? static_cast<int>(shader_->passes().size()) : 0; }
    // "" for an index outside the passes.
    std::string passName(int pass) const;
    // -1 when the shader has no pass of that name.
    int findPass(const std::string& passName) const;
    // Whether the pass exists to draw with.
    bool setPass(int pass) const { return pass >= 0 && pass < passCount(); }
    // Every pass draws until disabled by name.
    void setShaderPassEnabled(const std::string& passName, bool enabled);
    bool shaderPassEnabled(const std::string& passName) const;

    // An empty value drops the override.
    void setOverrideTag(const std::string& tag, const std::string& value);
    // The override, else the shader's tag (and its fallbacks' with searchFallbacks), else
    // defaultValue.
    std::string tag(const std::string& tag, bool searchFallbacks, const std::string& defaultValue = "") const;

    // Colours, numbers and vectors of both materials, each blended by t clamped to [0, 1];
    // a property one side lacks blends from or to its default. Throws std::invalid_argument
    // for a missing material.
    void lerp(const Material* start, const Material* end, float t);
    // Property values, keywords, render queue and lighting flags of other; the shader stays.
    void copyPropertiesFrom(const Material* other);

    std::shared_ptr<Object> copy() const override;

private:
    struct TextureTransform {
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
    };
    struct Properties {
        std::map<std::string, glm::vec4> colors;
        std::map<std::string, double> floats;
        std::map<std::string, glm::vec4> vectors;
        std::map<std::string, glm::mat4> matrices;
        std::map<std::string, std::shared_ptr<Texture>> textures;
        std::map<std::string, std::string> textureNames;
        std::map<std::string, TextureTransform> textureTransforms;
        std::map<std::string, std::shared_ptr<ComputeBuffer>> buffers;
        std::map<std::string, std::vector<float>> floatArrays;
        std::map<std::string, std::vector<glm::vec4>> colorArrays;
        std::map<std::string, std::vector<glm::vec4>> vectorArrays;
        std::map<std::string, std::vector<glm::mat4>> matrixArrays;
    };

    TextureTransform textureTransform(const std::string& name) const;

    std::shared_ptr<Shader> shader_;
    Properties p_;
    int renderQueue_ = -1;
    int giFlags_ = kEmissiveIsBlack;
    bool doubleSidedGI_ = false;
    bool instancing_ = false;
    std::vector<std::string> keywords_;
    std::map<std::string, std::string> overrideTags_;
    std::vector<std::string> disabledPasses_;
};

}  // namespace orn::engine
