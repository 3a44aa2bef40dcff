#include "script/call_batch.h"

#include <array>
#include <new>
#include <vector>

#include "core/event_manager.h"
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

namespace {

// One listener of a list as the fast walk calls it.
struct ListenerCall {
    enum class Kind : uint8_t { Skip, Call, Generic };
    OrnEventListener* listener = nullptr;
    Kind kind = Kind::Generic;
    int function = LUA_NOREF;             // the registry slot of the script function (Call)
    std::span<const Value> self, extras;  // in the delegate's bound values (Call)
};

ListenerCall callOf(OrnEventListener& l, lua_State* L) {
    ListenerCall call;
    call.listener = &l;
    // A listener of a derived class may check differently.
    if (typeid(l) != typeid(OrnEventListener)) return call;
    const OrnDelegate* delegate = l.mDelegate.get();
    if (!delegate || (!delegate->hostCall && !delegate->function)) {
        call.kind = ListenerCall::Kind::Skip;  // calls nothing, so never finishes
        return call;
    }
    if (delegate->hostCall || typeid(*delegate->function) != typeid(OrnFunction)) return call;
    const lua::BoundCall* bound = static_cast<OrnFunction&>(*delegate->function).boundCall();
    if (!bound || bound->state() != L || bound->hasSelf()) return call;
    const auto parts = delegate->argumentParts({});
    call.kind = ListenerCall::Kind::Call;
    call.function = bound->registrySlot();
    call.self = parts[0];
    call.extras = parts[2];
    return call;
}

// The calls of one list's listeners, index for index, as of OrnCallbackChanges::count `changes`.
class ListenerCalls final : public IOrnListenerCache {
public:
    // Good for calls in L now (the state still open: a closed one's address may be reused).
    bool current(lua_State* L) const { return changes == OrnCallbackChanges::count && builtFor == L && *state == L; }
    void rebuild(const std::vector<EventListenerPtr>& listeners, lua_State* L, lua::Ref stateOf) {
        calls.clear();
        calls.reserve(listeners.size());
        for (const auto& l : listeners) calls.push_back(callOf(*l, L));
        changes = OrnCallbackChanges::count;
        state = stateOf.stateHandle();
        builtFor = L;
    }

    uint64_t changes = 0;
    lua_State* builtFor = nullptr;
    std::shared_ptr<lua_State* const> state;
    std::vector<ListenerCall> calls;
};

ListenerCalls& cacheOf(OrnEventList& list) {
    // Only this walk makes a list's cache.
    if (!list.cache) list.cache = std::make_unique<ListenerCalls>();
    return static_cast<ListenerCalls&>(*list.cache);
}

}  // namespace

size_t LuaCallBatch::walkListeners(OrnEventList& list, size_t from, size_t count, std::span<const Value> parms) {
    lua_State* L = mHandler.state();
    ListenerCalls& cache = cacheOf(list);
    if (!cache.current(L) || cache.calls.size() != list.listeners.size())
        cache.rebuild(list.listeners, L, lua::Ref(L, mHandler.index()));
    for (size_t i = from; i < count; ++i) {
        // A copy, re-read at every step: a callback may change what the others call (the
        // cache is then stale, and a nested post of this list may rebuild it).
        const ListenerCall call = cache.changes == OrnCallbackChanges::count && cache.builtFor == L
                                      ? cache.calls[i]
                                      : callOf(*list.listeners[i], L);
        OrnEventListener& l = *call.listener;  // the list keeps it through the walk
        if (l.isRemoved() || l.isDone() || call.kind == ListenerCall::Kind::Skip) continue;
        if (call.kind == ListenerCall::Kind::Generic) return i;
        // What the call needs goes onto the stack first: the callback may release its delegate.
        const std::array<std::span<const Value>, 3> parts{call.self, parms, call.extras};
        if (!lua::BoundCall::callSlotKeepingFirst(L, call.function, mHandler, parts)) continue;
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
