#include "script/call_batch.h"

#include <new>
#include <vector>

#include "core/event_listener.h"
#include "script/function.h"
#include "script/value_stack.h"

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

size_t LuaCallBatch::walkListeners(const std::vector<std::shared_ptr<OrnEventListener>>& listeners, size_t from,
                                   size_t count, std::span<const Value> parms) {
    lua_State* L = mHandler.state();
    for (size_t i = from; i < count; ++i) {
        // Re-read at every step: a callback may grow the list (the listener itself stays).
        OrnEventListener& l = *listeners[i];
        if (l.isRemoved() || l.isDone()) continue;
        // A listener of a derived class may check differently.
        if (typeid(l) != typeid(OrnEventListener)) return i;
        const OrnDelegate* delegate = l.mDelegate.get();
        if (!delegate) continue;  // never finishes
        if (delegate->hostCall || !delegate->function) return i;
        IOrnFunction& function = *delegate->function;
        if (typeid(function) != typeid(OrnFunction)) return i;
        const lua::BoundCall* call = static_cast<OrnFunction&>(function).boundCall();
        if (!call || call->state() != L) return i;
        // From here on the callback may release its delegate and function: what the call
        // needs is on the stack, and the list keeps the listener.
        if (!call->callKeepingFirst(L, &mHandler, delegate->argumentParts(parms))) continue;
        if (lua_isboolean(L, -1)) {
            l.mIsDone = lua_toboolean(L, -1) != 0;
            lua_pop(L, 1);
        } else {
            const Value first = valueAt(L, -1);
            lua_pop(L, 1);
            l.takeFirstResult(first);  // throws
        }
        if (l.mIsDone) l.done();
    }
    return count;
}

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
