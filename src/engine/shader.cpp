/*
 * Makes shaders and finds them by name through a list of weak pointers, so being listed keeps no
 * shader alive.
 */
#include "engine/shader.h"

#include <vector>

namespace orn::engine {

namespace {

std::vector<std::weak_ptr<Shader>>& known() {
    static std::vector<std::weak_ptr<Shader>> shaders;
    return shaders;
}

}  // namespace

std::shared_ptr<Shader> Shader::create(std::string name) {
    auto shader = std::make_shared<Shader>(ConstructionKey{}, std::move(name));
    adopt(shader);
    // Swept on each create, or entries of dead shaders would pile up.
    std::erase_if(known(), [](const auto& s) { return !exists(s.lock()); });
    known().push_back(shader);
    return shader;
}

std::shared_ptr<Shader> Shader::find(std::string_view name) {
    // Backwards, because create appends.
    for (auto it = known().rbegin(); it != known().rend(); ++it) {
        auto shader = it->lock();
        if (exists(shader) && shader->name() == name) return shader;
    }
    return nullptr;
}

}  // namespace orn::engine
