/*
 * Moves a one-based cursor over weakly held objects and locks the one it stands on.
 */
#include "engine/object_enumerator.h"

#include <stdexcept>

#include "engine/object.h"

namespace orn::engine {

bool ObjectEnumerator::moveNext() {
    // The cursor stops one past the end: with 2 items it goes 1, 2, 3 and stays at 3.
    if (position_ <= items_.size()) ++position_;
    return position_ <= items_.size();
}

std::shared_ptr<Object> ObjectEnumerator::current() const {
    if (position_ == 0 || position_ > items_.size())
        throw std::logic_error(position_ == 0 ? "the enumeration has not started: call MoveNext first"
                                              : "the enumeration has ended");
    auto object = items_[position_ - 1].lock();
    return Object::exists(object) ? object : nullptr;
}

}  // namespace orn::engine
