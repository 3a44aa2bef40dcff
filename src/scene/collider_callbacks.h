#pragma once

#include <memory>
#include <vector>

#include "core/delegate.h"
#include "core/value.h"

namespace orn::engine {
class Collider;
}

namespace orn::scene {

// An ordered list of callables that take a collider: script functions (or host callables)
// as the scripts handed them, removed by equality with what was added.
class ColliderCallbacks {
public:
    void add(const Value& callable);
    // Removes the first entry equal to callable; false when there is none.
    bool remove(const Value& callable);
    // Calls every entry, in order, with the collider. A callback may add or remove entries:
    // the call goes to the list as it was.
    void callAll(const std::shared_ptr<engine::Collider>& collider) const;
    bool empty() const { return entries_.empty(); }
    std::vector<Value> callables() const;

private:
    struct Entry {
        Value callable;
        std::shared_ptr<OrnDelegate> delegate;
    };
    std::vector<Entry> entries_;
};

}  // namespace orn::scene
