/*
 * Pairs each callable with a delegate made once in add(); the callable serves for comparison in
 * remove(), the delegate for the calls in callAll().
 */
#include "scene/collider_callbacks.h"

#include <algorithm>

#include "engine/physics/collider.h"

namespace orn::scene {

void ColliderCallbacks::add(const Value& callable) {
    entries_.push_back({callable, std::make_shared<OrnDelegate>(Values{callable})});
}

bool ColliderCallbacks::remove(const Value& callable) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.callable == callable; });
    if (found == entries_.end()) return false;
    entries_.erase(found);
    return true;
}

void ColliderCallbacks::callAll(const std::shared_ptr<engine::Collider>& collider) const {
    // The copy shares ownership of the delegates, so one removed by a callback lives until the
    // loop ends, and changes to entries_ cannot upset the iteration.
    const auto snapshot = entries_;
    for (const Entry& entry : snapshot) entry.delegate->call(Values{Value(collider)});
}

std::vector<Value> ColliderCallbacks::callables() const {
    std::vector<Value> all;
    for (const Entry& entry : entries_) all.push_back(entry.callable);
    return all;
}

}  // namespace orn::scene
