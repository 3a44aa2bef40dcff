/*
 * Sums the C library's heap counters into byte totals, falling back to resident memory when the
 * heap holds nothing.
 */
#include "engine/memory_stats.h"

#include <algorithm>
#include <fstream>

#include <malloc.h>
#include <unistd.h>

namespace orn::engine {

namespace {

// Resident pages of the data segment, from /proc/self/statm; 0 when unreadable.
uint64_t residentDataBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
    if (!(statm >> size >> resident >> shared >> text >> library >> data)) return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    // Capping shared at resident keeps the unsigned subtraction from wrapping: 500 resident and
    // 120 shared pages of 4096 bytes give 1556480.
    return (resident - std::min(resident, shared)) * static_cast<uint64_t>(page > 0 ? page : 4096);
}

}  // namespace

MemoryStats MemoryStats::current() {
    const struct mallinfo2 info = ::mallinfo2();
    MemoryStats stats;
    // Blocks mapped on their own are not part of arena, so hblkhd goes into both totals.
    stats.allocated = info.uordblks + info.hblkhd;
    stats.reserved = info.arena + info.hblkhd;
    if (stats.reserved == 0) {
        stats.allocated = stats.reserved = residentDataBytes();
        return stats;
    }
    stats.unusedReserved = stats.reserved - std::min(stats.reserved, stats.allocated);
    return stats;
}

void MemoryStats::releaseFreeMemory() { ::malloc_trim(0); }

}  // namespace orn::engine
