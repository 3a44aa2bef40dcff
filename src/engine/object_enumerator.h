#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/host_object.h"

namespace orn::engine {

class Object;

// Walks a list of objects taken when it was made (a transform's children in sibling
// order, an animation's states), the way scripts walk a collection: moveNext() first, then
// current(). It holds the objects weakly: one destroyed meanwhile reads as null.
class ObjectEnumerator : public HostObject {
public:
    explicit ObjectEnumerator(std::vector<std::weak_ptr<Object>> items) : items_(std::move(items)) {}

    // Steps to the next object; false once past the last.
    bool moveNext();
    // Throws std::logic_error before the first moveNext() and after the last.
    std::shared_ptr<Object> current() const;
    // Back to before the first object.
    void reset() { position_ = 0; }

private:
    std::vector<std::weak_ptr<Object>> items_;
    std::size_t position_ = 0;  // the current item's index + 1; 0 before the first
};

}  // namespace orn::engine
