/*
 * Stores a material's shader settings by name and answers lookups with a default when a name is
 * not set. Each kind of value has its own map inside p_, so one name can hold a float and a colour
 * at once, and the whole set can be copied in one assignment. Keywords, disabled passes and
 * override tags are kept beside it. A material comes from decode, which reads JSON, or from copy,
 * which builds on copyPropertiesFrom.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <stdexcept>

#include "engine/bundles/asset_bundle_format.h"
#include "engine/bundles/bounded_json.h"

namespace orn::engine {

namespace {

// Returns a copy, so callers never hold a reference into the map, and looking up a missing name
// does not add it.
template <class Map>
auto valueOr(const Map& map, const std::string& name, typename Map::mapped_type fallback) {
    auto it = map.find(name);
    return it != map.end() ? it->second : fallback;
}

// Replaces the whole list, length included. As empty lists are refused, an empty result from
// floatArray and its siblings means the name is not set.
template <class T>
void setArray(std::map<std::string, std::vector<T>>& arrays, const std::string& name, const std::vector<T>& values) {
    if (values.empty()) throw std::invalid_argument("material array '" + name + "' needs at least one element");
    arrays[name] = values;
}

// Every name either map holds, blended with fallback for the side that lacks it; written
// into out only once all are blended, as start or end may be out itself.
template <class Map, class V>
void blend(Map& out, const Map& start, const Map& end, V fallback, float t) {
    Map blended;
    for (const auto* side : {&start, &end})
        for (const auto& [name, value] : *side) {
            // A name held by both sides is visited twice with the same result. With a float only
            // in end, 4 at t = 0.25, the blend is 0 + (4 - 0) * 0.25 = 1.
            auto from = valueOr(start, name, fallback);
            auto to = valueOr(end, name, fallback);
            blended[name] = from + (to - from) * t;
        }
    for (auto& [name, value] : blended) out[name] = value;
}

}  // namespace

// Looks at names, not values: a buffer set to null still counts, and so does a texture known only
// by name. Texture offsets and scales do not count.
bool Material::hasProperty(const std::string& name) const {
    return p_.colors.contains(name) || p_.floats.contains(name) || p_.vectors.contains(name) ||
           p_.matrices.contains(name) || p_.textures.contains(name) || p_.textureNames.contains(name) ||
           p_.buffers.contains(name) || p_.floatArrays.contains(name) || p_.colorArrays.contains(name) ||
           p_.vectorArrays.contains(name) || p_.matrixArrays.contains(name);
}

glm::vec4 Material::color(const std::string& name) const {
    // An unset _Color reads as opaque white, which leaves a tinted surface unchanged; other unset
    // colours read as zero in all four channels.
    return valueOr(p_.colors, name, name == "_Color" ? glm::vec4(1.0f) : glm::vec4(0.0f));
}
float Material::getFloat(const std::string& name) const { return static_cast<float>(valueOr(p_.floats, name, 0.0)); }
glm::vec4 Material::vector(const std::string& name) const { return valueOr(p_.vectors, name, glm::vec4(0.0f)); }
glm::mat4 Material::matrix(const std::string& name) const { return valueOr(p_.matrices, name, glm::mat4(1.0f)); }

std::shared_ptr<Texture> Material::texture(const std::string& name) const {
    auto texture = valueOr(p_.textures, name, nullptr);
    // A texture that no longer exists reads as null, though its entry stays and hasProperty still
    // finds it.
    return exists(texture) ? texture : nullptr;
}

std::vector<std::string> Material::texturePropertyNames() const {
    std::vector<std::string> names;
    for (const auto& [name, texture] : p_.textures) names.push_back(name);
    // Textures known only by name follow those that are set, skipping names already listed.
    // Sorting then merges the two runs: _B from the first and _A from the second come out as _A,
    // _B.
    for (const auto& [name, texture] : p_.textureNames)
        if (!p_.textures.contains(name)) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

Material::TextureTransform Material::textureTransform(const std::string& name) const {
    return valueOr(p_.textureTransforms, name, TextureTransform{});
}

void Material::setBuffer(const std::string& name, std::shared_ptr<ComputeBuffer> buffer) {
    p_.buffers[name] = std::move(buffer);
}
std::shared_ptr<ComputeBuffer> Material::buffer(const std::string& name) const {
    return valueOr(p_.buffers, name, nullptr);
}

void Material::setFloatArray(const std::string& name, const std::vector<float>& values) {
    setArray(p_.floatArrays, name, values);
}
void Material::setColorArray(const std::string& name, const std::vector<glm::vec4>& values) {
    setArray(p_.colorArrays, name, values);
}
void Material::setVectorArray(const std::string& name, const std::vector<glm::vec4>& values) {
    setArray(p_.vectorArrays, name, values);
}
void Material::setMatrixArray(const std::string& name, const std::vector<glm::mat4>& values) {
    setArray(p_.matrixArrays, name, values);
}
std::vector<float> Material::floatArray(const std::string& name) const { return valueOr(p_.floatArrays, name, {}); }
std::vector<glm::vec4> Material::colorArray(const std::string& name) const { return valueOr(p_.colorArrays, name, {}); }
std::vector<glm::vec4> Material::vectorArray(const std::string& name) const {
    return valueOr(p_.vectorArrays, name, {});
}
std::vector<glm::mat4> Material::matrixArray(const std::string& name) const {
    return valueOr(p_.matrixArrays, name, {});
}

bool Material::isKeywordEnabled(const std::string& keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}
void Material::enableKeyword(const std::string& keyword) {
    // Keeps each keyword at most once, so enabling it twice is the same as enabling it once.
    if (!isKeywordEnabled(keyword)) keywords_.push_back(keyword);
}
// Replaces the old set. Going through enableKeyword drops repeats: A, B, A becomes A, B.
void Material::setShaderKeywords(const std::vector<std::string>& keywords) {
    keywords_.clear();
    for (const auto& keyword : keywords) enableKeyword(keyword);
}

std::string Material::passName(int pass) const {
    // A false result from setPass gives an empty name, and the shader is not touched.
    return setPass(pass) ? shader_->passes()[static_cast<std::size_t>(pass)] : std::string();
}
// The index of the first pass with that name, or -1 when there is no such pass or no shader.
int Material::findPass(const std::string& passName) const {
    if (!shader_) return -1;
    const auto& passes = shader_->passes();
    auto it = std::find(passes.begin(), passes.end(), passName);
    return it == passes.end() ? -1 : static_cast<int>(it - passes.begin());
}
void Material::setShaderPassEnabled(const std::string& passName, bool enabled) {
    // Erasing first keeps at most one entry for a pass, however often it is disabled. Only
    // disabled passes are listed, so one never mentioned counts as enabled.
    std::erase(disabledPasses_, passName);
    if (!enabled) disabledPasses_.push_back(passName);
}
bool Material::shaderPassEnabled(const std::string& passName) const {
    return std::find(disabledPasses_.begin(), disabledPasses_.end(), passName) == disabledPasses_.end();
}

// An empty value removes the override, so that tag falls through to the shader again.
void Material::setOverrideTag(const std::string& tag, const std::string& value) {
    if (value.empty()) {
        overrideTags_.erase(tag);
    } else {
        overrideTags_[tag] = value;
    }
}
// The material's own override wins, then the shader's tag, then the default; a material without a
// shader goes straight from the first to the last.
std::string Material::tag(const std::string& tag, bool searchFallbacks, const std::string& defaultValue) const {
    if (auto it = overrideTags_.find(tag); it != overrideTags_.end()) return it->second;
    if (shader_)
        if (auto value = shader_->tag(tag, searchFallbacks)) return *value;
    return defaultValue;
}

// Blends colours, floats and vectors only; matrices, textures and arrays stay as they were, as do
// names that neither start nor end holds. Values of t outside 0 to 1 are clamped, so 1.5 gives the
// end values.
void Material::lerp(const Material* start, const Material* end, float t) {
    if (!start || !end) throw std::invalid_argument("Lerp needs a start and an end material");
    t = std::clamp(t, 0.0f, 1.0f);
    blend(p_.colors, start->p_.colors, end->p_.colors, glm::vec4(0.0f), t);
    blend(p_.floats, start->p_.floats, end->p_.floats, 0.0, static_cast<double>(t));
    blend(p_.vectors, start->p_.vectors, end->p_.vectors, glm::vec4(0.0f), t);
}

void Material::copyPropertiesFrom(const Material* other) {
    if (!other) throw std::invalid_argument("CopyPropertiesFromMaterial needs a material");
    // Copies the maps but not what their pointers refer to: both materials then share the same
    // textures and buffers. Name and shader are left alone.
    p_ = other->p_;
    keywords_ = other->keywords_;
    renderQueue_ = other->renderQueue_;
    giFlags_ = other->giFlags_;
}

std::shared_ptr<Object> Material::copy() const {
    auto material = std::make_shared<Material>(ConstructionKey{}, name(), shader_);
    // Brings over the properties, keywords, render queue and GI flags; the lines below add what
    // copyPropertiesFrom leaves out. A new member has to be added in one of the two places, or
    // copies will lack it.
    material->copyPropertiesFrom(this);
    material->doubleSidedGI_ = doubleSidedGI_;
    material->instancing_ = instancing_;
    material->overrideTags_ = overrideTags_;
    material->disabledPasses_ = disabledPasses_;
    return material;
}

// Builds a material from JSON with a shader name and optional floats and textures. Input that does
// not fit gives null; for a failed test here, why says what was wrong.
std::shared_ptr<Material> Material::decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why) {
    auto json = parseBoundedJson(bytes, AssetBundleFormat::maxMetadataSize, AssetBundleFormat::maxJsonDepth, why);
    if (!json) return nullptr;
    auto shader = json->find("shader");
    if (!json->is_object() || shader == json->end() || !shader->is_string()) {
        why = "a material needs a shader name";
        return nullptr;
    }
    const auto shaderName = shader->get<std::string>();
    auto program = Shader::find(shaderName);
    // A shader not found by name is created with the name alone, so the material still gets one.
    if (!program) program = Shader::create(shaderName);
    auto material = std::make_shared<Material>(ConstructionKey{}, std::move(name), std::move(program));
    // Stands in for a section that is absent, so its loop runs zero times.
    static const nlohmann::json none = nlohmann::json::object();
    const auto floats = json->find("floats");
    const auto textures = json->find("textures");
    for (const auto& [key, value] : (floats == json->end() ? none : *floats).items()) {
        if (!value.is_number()) {
            why = "material float '" + key + "' is not a number";
            return nullptr;
        }
        material->p_.floats[key] = value.get<double>();
    }
    for (const auto& [key, value] : (textures == json->end() ? none : *textures).items()) {
        if (!value.is_string()) {
            why = "material texture '" + key + "' is not a name";
            return nullptr;
        }
        // Only the name is kept; texture(key) returns null until a texture is set under that key.
        material->p_.textureNames[key] = value.get<std::string>();
    }
    // Comes last, so a material refused halfway is never adopted.
    adopt(material);
    return material;
}

}  // namespace orn::engine
