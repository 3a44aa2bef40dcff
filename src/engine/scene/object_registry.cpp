/*
 * Hands out instance ids and keeps the owning pointer of each object under its id until remove or
 * clear drops it.
 */
#include "engine/scene/object_registry.h"

#include <limits>
#include <utility>

namespace orn::engine {

int32_t ObjectRegistry::add(std::shared_ptr<Object> object) {
    int32_t id;
    do {
        id = next_;
        // After 2147483647 the counter goes back to 1, and the loop then steps over ids that older
        // objects still hold.
        next_ = next_ == std::numeric_limits<int32_t>::max() ? 1 : next_ + 1;
    } while (live_.contains(id));
    live_.emplace(id, std::move(object));
    return id;
}

void ObjectRegistry::remove(int32_t id) { live_.erase(id); }

std::shared_ptr<Object> ObjectRegistry::find(int32_t id) const {
    auto found = live_.find(id);
    return found == live_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<Object>> ObjectRegistry::all() const {
    std::vector<std::shared_ptr<Object>> objects;
    objects.reserve(live_.size());
    for (const auto& [id, object] : live_) objects.push_back(object);
    return objects;
}

void ObjectRegistry::clear() {
    live_.clear();
    next_ = 1;
}

}  // namespace orn::engine
