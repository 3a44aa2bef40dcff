/*
 * Checks the shape of a compute buffer at construction, so an object that exists has a valid count
 * and stride.
 */
#include "engine/render/compute_buffer.h"

#include <stdexcept>
#include <string>

namespace orn::engine {

ComputeBuffer::ComputeBuffer(int count, int stride) : count_(count), stride_(stride) {
    if (count < 1)
        throw std::invalid_argument("a compute buffer holds at least 1 element, not " + std::to_string(count));
    // For example 12 passes, while 10 and 2052 throw.
    if (stride < 4 || stride > kMaxStride || stride % 4 != 0)
        throw std::invalid_argument("a compute buffer stride is a multiple of 4 from 4 to " +
                                    std::to_string(kMaxStride) + ", not " + std::to_string(stride));
}

}  // namespace orn::engine
