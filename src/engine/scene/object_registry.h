#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace orn::engine {

class Object;

// The engine's table of live objects by instance id. It holds the owning reference:
// an object leaves it when destroyed, and whoever still holds it keeps a valid object
// that reports destroyed.
class ObjectRegistry {
public:
    // Ids count up from 1, wrap before overflowing and skip ids still in use: never 0,
    // never two live objects with one id.
    int32_t add(std::shared_ptr<Object> object);
    void remove(int32_t id);
    std::shared_ptr<Object> find(int32_t id) const;
    std::size_t size() const { return live_.size(); }
    // In no particular order.
    std::vector<std::shared_ptr<Object>> all() const;
    // Drops every entry and starts the ids again from 1.
    void clear();

private:
    std::unordered_map<int32_t, std::shared_ptr<Object>> live_;
    int32_t next_ = 1;
};

}  // namespace orn::engine
