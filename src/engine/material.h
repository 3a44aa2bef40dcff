#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace orn::engine {

// A shader name with its numeric and texture properties. Stored as JSON:
// {"shader": "Unlit", "floats": {"_Alpha": 0.5}, "textures": {"_MainTex": "hero"}}.
class Material : public Object {
public:
    // nullptr with why filled when the bytes are not that form.
    static std::shared_ptr<Material> decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why);

    const std::string& shader() const { return shader_; }
    const std::map<std::string, double>& floats() const { return floats_; }
    // Property to the name of a texture (in this bundle or another).
    const std::map<std::string, std::string>& textures() const { return textures_; }

private:
    explicit Material(std::string name) : Object(std::move(name)) {}

    std::string shader_;
    std::map<std::string, double> floats_;
    std::map<std::string, std::string> textures_;
};

}  // namespace orn::engine
