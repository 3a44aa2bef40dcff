#pragma once

#include <memory>
#include <vector>

#include "engine/host_object.h"

namespace orn::engine {

// Steps over a snapshot of objects held weakly (an animation's states, a transform's
// children): before the first moveNext() and after the last there is no current object.
// An entry that has gone since (released, or an engine object destroyed) is skipped.
class ObjectEnumerator : public HostObject {
public:
    explicit ObjectEnumerator(std::vector<std::weak_ptr<HostObject>> items) : items_(std::move(items)) {}

    // Moves to the next object still there; false once there is none.
    bool moveNext();
    // nullptr before the first moveNext(), after the end, or when the object went since.
    std::shared_ptr<HostObject> current() const;
    // Back to before the first object.
    void reset() {
        next_ = 0;
        current_ = -1;
    }

private:
    static bool alive(const std::shared_ptr<HostObject>& item);

    std::vector<std::weak_ptr<HostObject>> items_;
    std::size_t next_ = 0;
    long current_ = -1;
};

}  // namespace orn::engine
