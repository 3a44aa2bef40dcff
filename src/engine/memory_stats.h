#pragma once

#include <cstdint>

namespace orn::engine {

// The process's heap figures, in bytes, as the allocator reports them (mallinfo2):
// reserved is what the heap holds from the system, allocated what is in use, unused
// the difference. Where the allocator reports nothing (a replaced allocator, as under
// sanitizers), the figures come from /proc/self/statm: resident data as allocated and
// reserved alike.
struct MemoryStats {
    uint64_t allocated = 0;
    uint64_t reserved = 0;
    uint64_t unusedReserved = 0;

    static MemoryStats current();
    // Hands free heap memory back to the system (malloc_trim).
    static void releaseFreeMemory();
};

}  // namespace orn::engine
