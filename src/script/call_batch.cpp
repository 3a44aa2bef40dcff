#include "script/call_batch.h"

#include <new>
#include <vector>

namespace orn {

namespace {

constexpr std::size_t kKeptBatches = 8;

// Spent batches of this thread, kept for the next posts; a few at most (posts nest shallowly).
struct SpentBatches {
    std::vector<void*> blocks;
    SpentBatches() { blocks.reserve(kKeptBatches); }
    ~SpentBatches() {
        for (void* block : blocks) ::operator delete(block);
    }
};

thread_local SpentBatches spent;

}  // namespace

void* LuaCallBatch::operator new(std::size_t size) {
    if (size == sizeof(LuaCallBatch) && !spent.blocks.empty()) {
        void* block = spent.blocks.back();
        spent.blocks.pop_back();
        return block;
    }
    return ::operator new(size);
}

void LuaCallBatch::operator delete(void* block, std::size_t size) noexcept {
    if (size == sizeof(LuaCallBatch) && spent.blocks.size() < kKeptBatches) {
        spent.blocks.push_back(block);  // within the reserved room: no allocation
        return;
    }
    ::operator delete(block);
}

}  // namespace orn
