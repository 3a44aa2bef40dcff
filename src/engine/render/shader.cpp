#include "engine/render/shader.h"

#include <vector>

namespace orn::engine {

namespace {

std::vector<std::weak_ptr<Shader>>& known() {
    static std::vector<std::weak_ptr<Shader>> shaders;
    return shaders;
}

// Fallback chains are authored data: a loop among them must not hang a tag look-up.
constexpr int kMaxFallbackDepth = 16;

}  // namespace

std::shared_ptr<Shader> Shader::create(std::string name, std::vector<std::string> passes) {
    auto shader = std::make_shared<Shader>(ConstructionKey{}, std::move(name), std::move(passes));
    adopt(shader);
    std::erase_if(known(), [](const auto& s) { return !exists(s.lock()); });
    known().push_back(shader);
    return shader;
}

std::shared_ptr<Shader> Shader::find(std::string_view name) {
    for (auto it = known().rbegin(); it != known().rend(); ++it) {
        auto shader = it->lock();
        if (exists(shader) && shader->name() == name) return shader;
    }
    return nullptr;
}

void Shader::setTag(const std::string& tag, const std::string& value) {
    if (value.empty()) {
        tags_.erase(tag);
    } else {
        tags_[tag] = value;
    }
}

std::optional<std::string> Shader::tag(const std::string& tag, bool searchFallbacks) const {
    const Shader* shader = this;
    std::shared_ptr<Shader> held;
    for (int depth = 0; shader && depth <= kMaxFallbackDepth; ++depth) {
        if (auto it = shader->tags_.find(tag); it != shader->tags_.end()) return it->second;
        if (!searchFallbacks || shader->fallback_.empty()) break;
        held = find(shader->fallback_);
        shader = held.get();
    }
    return std::nullopt;
}

}  // namespace orn::engine
