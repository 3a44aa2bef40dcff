/*
 * Numbers shader property names in order of first use, under one mutex. The map goes from name to
 * id and the vector from id to name, so both must grow together.
 */
#include "engine/render/shader_property_id.h"

#include <map>
#include <mutex>
#include <vector>

namespace orn::engine {

namespace {

struct PropertyTable {
    std::mutex lock;
    std::map<std::string, int32_t, std::less<>> ids;
    std::vector<std::string> names;  // names[id - 1]
};

PropertyTable& propertyTable() {
    static PropertyTable t;
    return t;
}

}  // namespace

int32_t shaderPropertyToId(std::string_view name) {
    auto& t = propertyTable();
    std::lock_guard guard(t.lock);
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    t.names.emplace_back(name);
    // Taken after the append, so ids start at 1 and the first name sits at names[0].
    auto id = static_cast<int32_t>(t.names.size());
    t.ids.emplace(std::string(name), id);
    return id;
}

std::optional<std::string> shaderPropertyName(int32_t id) {
    auto& t = propertyTable();
    std::lock_guard guard(t.lock);
    if (id < 1 || static_cast<std::size_t>(id) > t.names.size()) return std::nullopt;
    // Copied out while the lock is held, because a later append may move the strings.
    return t.names[id - 1];
}

}  // namespace orn::engine
