/*
 * Walks weakly held items, locking each when it is reached so that those gone since the snapshot
 * are passed over.
 */
#include "engine/scene/object_enumerator.h"

#include "engine/scene/object.h"

namespace orn::engine {

bool ObjectEnumerator::alive(const std::shared_ptr<HostObject>& item) {
    if (!item) return false;
    auto* object = dynamic_cast<const Object*>(item.get());
    // A host object that is not an engine Object has no destroyed state, so being held somewhere
    // is enough.
    return !object || Object::exists(object);
}

bool ObjectEnumerator::moveNext() {
    while (next_ < items_.size()) {
        std::size_t at = next_++;
        if (alive(items_[at].lock())) {
            current_ = static_cast<long>(at);
            return true;
        }
    }
    current_ = -1;
    return false;
}

std::shared_ptr<HostObject> ObjectEnumerator::current() const {
    if (current_ < 0) return nullptr;
    auto item = items_[static_cast<std::size_t>(current_)].lock();
    return alive(item) ? item : nullptr;
}

}  // namespace orn::engine
