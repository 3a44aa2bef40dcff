/*
 * Turns the stored JSON into a Material: parse within size and depth limits, resolve the shader,
 * then check and copy floats and textures. The object table gets the material last, so a failed
 * decode leaves no half-filled one there.
 */
#include "engine/material.h"

#include "engine/asset_bundle_format.h"
#include "engine/bounded_json.h"

namespace orn::engine {

std::shared_ptr<Material> Material::decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why) {
    auto json = parseBoundedJson(bytes, AssetBundleFormat::maxMetadataSize, AssetBundleFormat::maxJsonDepth, why);
    if (!json) return nullptr;
    // On a value that is not an object, find returns end(), so it may run before the is_object
    // check.
    auto shader = json->find("shader");
    if (!json->is_object() || shader == json->end() || !shader->is_string()) {
        why = "a material needs a shader name";
        return nullptr;
    }
    const auto shaderName = shader->get<std::string>();
    auto program = Shader::find(shaderName);
    if (!program) program = Shader::create(shaderName);
    auto material = std::make_shared<Material>(ConstructionKey{}, std::move(name), std::move(program));
    // Stands in for an absent section, so its loop runs zero times.
    static const nlohmann::json none = nlohmann::json::object();
    const auto floats = json->find("floats");
    const auto textures = json->find("textures");
    for (const auto& [key, value] : (floats == json->end() ? none : *floats).items()) {
        // One bad entry rejects the whole material: {"_Alpha": "0.5"} holds a string and ends in
        // nullptr.
        if (!value.is_number()) {
            why = "material float '" + key + "' is not a number";
            return nullptr;
        }
        material->floats_[key] = value.get<double>();
    }
    for (const auto& [key, value] : (textures == json->end() ? none : *textures).items()) {
        if (!value.is_string()) {
            why = "material texture '" + key + "' is not a name";
            return nullptr;
        }
        material->textures_[key] = value.get<std::string>();
    }
    adopt(material);
    return material;
}

}  // namespace orn::engine
