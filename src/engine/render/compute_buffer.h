#pragma once

#include <cstdint>

#include "engine/host_object.h"

namespace orn::engine {

// A block of GPU memory for compute and shader reads. Headless, it keeps its shape and
// whether it was released; materials hold it as a buffer property.
class ComputeBuffer : public HostObject {
public:
    // Throws std::invalid_argument for a count below 1 or a stride that is not a positive
    // multiple of 4 up to kMaxStride.
    ComputeBuffer(int count, int stride);

    static constexpr int kMaxStride = 2048;

    int count() const { return count_; }
    int stride() const { return stride_; }
    bool isValid() const { return !released_; }
    void release() { released_ = true; }

private:
    int count_;
    int stride_;
    bool released_ = false;
};

}  // namespace orn::engine
