#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

#include <glm/glm.hpp>

#include "engine/host_object.h"

namespace orn::engine {

class Texture;

// Per-renderer values that override its materials' properties of the same names without
// changing the shared materials. Scripts make one, fill it and hand it to a renderer, which
// keeps a copy. Colours and vectors share one kind (a 4-vector); integers are kept as numbers.
// A value read under a name that holds none, or one of another kind, is zero (no texture).
class MaterialPropertyBlock : public HostObject {
public:
    void setFloat(const std::string& name, float value) { values_[name] = value; }
    void setInt(const std::string& name, int value) { values_[name] = static_cast<float>(value); }
    void setVector(const std::string& name, const glm::vec4& value) { values_[name] = value; }
    void setMatrix(const std::string& name, const glm::mat4& value) { values_[name] = value; }
    void setTexture(const std::string& name, std::shared_ptr<Texture> value) { values_[name] = std::move(value); }

    float getFloat(const std::string& name) const { return read<float>(name); }
    int getInt(const std::string& name) const { return static_cast<int>(read<float>(name)); }
    glm::vec4 getVector(const std::string& name) const { return read<glm::vec4>(name); }
    glm::mat4 getMatrix(const std::string& name) const { return read<glm::mat4>(name); }
    // nullptr when none was set or the texture was destroyed since.
    std::shared_ptr<Texture> getTexture(const std::string& name) const;

    bool hasProperty(const std::string& name) const { return values_.contains(name); }
    bool isEmpty() const { return values_.empty(); }
    void clear() { values_.clear(); }

private:
    using Value = std::variant<float, glm::vec4, glm::mat4, std::shared_ptr<Texture>>;

    template <class V>
    V read(const std::string& name) const {
        auto it = values_.find(name);
        const V* held = it == values_.end() ? nullptr : std::get_if<V>(&it->second);
        return held ? *held : V(0.0f);
    }

    std::map<std::string, Value> values_;
};

}  // namespace orn::engine
