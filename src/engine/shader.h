#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/object.h"

namespace orn::engine {

// A shader program, known by name. The headless engine compiles nothing.
class Shader : public Object {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    Shader(ConstructionKey, std::string name) : Object(std::move(name)) {}

    // Already in the object table, and found by find() from now on.
    static std::shared_ptr<Shader> create(std::string name);
    // The newest live shader of that name, or nullptr.
    static std::shared_ptr<Shader> find(std::string_view name);
};

}  // namespace orn::engine
