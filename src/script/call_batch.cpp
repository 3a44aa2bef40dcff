#include "script/call_batch.h"

#include <array>
#include <new>
#include <vector>

#include "core/event_manager.h"
#include "script/function.h"
#include "script/value_stack.h"

namespace orn {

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
    if (l.isRemoved() || l.isDone()) {
        call.kind = ListenerCall::Kind::Skip;  // only markLive, which rebuilds, revives it
        return call;
    }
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
        finishes = OrnListenerFinishes::count;
        state = stateOf.stateHandle();
        builtFor = L;
        handlerSlot = lua::errorHandlerIndex(L);
    }

    IOrnCallBatch* openCallBatch(OrnCallBatchRoom& room, size_t index) override {
        if (!builtFor || !current(builtFor) || index >= calls.size() || calls[index].kind != ListenerCall::Kind::Call)
            return nullptr;
        static_assert(sizeof(LuaCallBatch) <= sizeof(room.bytes) && alignof(LuaCallBatch) <= alignof(OrnCallBatchRoom));
        return new (room.bytes) LuaCallBatch(builtFor, handlerSlot);
    }

    uint64_t changes = 0;
    // OrnListenerFinishes::count at the rebuild: the calls of finished listeners are Skip.
    uint64_t finishes = 0;
    lua_State* builtFor = nullptr;
    int handlerSlot = LUA_NOREF;  // builtFor's traceback handler
    std::shared_ptr<lua_State* const> state;
    std::vector<ListenerCall> calls;
};

ListenerCalls& cacheOf(OrnEventList& list) {
    // Only this walk makes a list's cache.
    if (!list.cache) list.cache = std::make_unique<ListenerCalls>();
    return static_cast<ListenerCalls&>(*list.cache);
}

// The posted values of a run of listeners, converted once. A few (the usual case) are kept in
// a typed form: numbers and booleans are pushed straight for each call (cheaper than copying
// a stack slot), anything else is pushed once above the handler and copied from there. A long
// list is converted for each call, as twice its length may not fit the stack. Pops what it
// pushed when the run ends, exceptions included, so the generic path finds the stack at the
// handler.
class PostedArguments {
public:
    // `handler`: the batch's handler slot, room for kRunRoom values reserved above it.
    PostedArguments(lua_State* L, int handler, std::span<const Value> parms)
        : L_(L), parms_(parms), base_(lua_gettop(L)), typed_(parms.size() <= kTyped) {
        if (!typed_) return;
        // Room for the values and a call of theirs with its function and up to kBatchArguments
        // more; lua_checkstack's limit holds for the rest of this C frame (see
        // lua::ErrorHandlerScope), so a run that starts at the handler finds it reserved.
        static_assert(2 * static_cast<int>(kTyped) + 1 + lua::kBatchArguments <= LuaCallBatch::kRunRoom);
        if (base_ != handler) lua::reserveStack(L, 2 * count() + 1 + lua::kBatchArguments);
        for (size_t i = 0; i < parms.size(); ++i) values_[i] = typedOf(parms[i]);
    }
    ~PostedArguments() { lua_settop(L_, base_); }
    PostedArguments(const PostedArguments&) = delete;
    PostedArguments& operator=(const PostedArguments&) = delete;

    int count() const { return static_cast<int>(parms_.size()); }
    // Room for a call of the function, `others` bound values and the posted ones.
    void reserveCall(int others) const {
        if (!typed_ || others > lua::kBatchArguments) lua::reserveStack(L_, 1 + others + count());
    }
    void push() const {
        if (!typed_) return pushEach(L_, parms_);
        for (size_t i = 0; i < parms_.size(); ++i) {
            const TypedValue& v = values_[i];
            switch (v.kind) {
                case TypedValue::Kind::Number:
                    lua_pushnumber(L_, v.number);
                    break;
                case TypedValue::Kind::Boolean:
                    lua_pushboolean(L_, v.boolean);
                    break;
                case TypedValue::Kind::Slot:
                    lua_pushvalue(L_, v.slot);
                    break;
            }
        }
    }
    static void pushEach(lua_State* L, std::span<const Value> values) {
        for (const Value& v : values) lua::Stack<Value>::push(L, v);
    }

private:
    static constexpr size_t kTyped = lua::kBatchArguments;
    // Left uninitialised until typedOf fills it: a post zeroes no room it does not use.
    struct TypedValue {
        enum class Kind : uint8_t { Number, Boolean, Slot };
        Kind kind;
        int boolean;
        int slot;
        lua_Number number;
    };
    // Pushes what has no typed form (as Stack<Value> would) and names its slot.
    TypedValue typedOf(const Value& v) const {
        TypedValue typed{TypedValue::Kind::Slot, 0, 0, 0};
        if (v.isBool()) {
            typed.kind = TypedValue::Kind::Boolean;
            typed.boolean = v.asBool() ? 1 : 0;
        } else if (v.kind() == Value::Kind::Number ||
                   (v.kind() == Value::Kind::Integer && lua::isExactNumber(v.asInteger()))) {
            typed.kind = TypedValue::Kind::Number;
            typed.number = v.asNumber();
        } else {
            lua::Stack<Value>::push(L_, v);
            typed.slot = lua_gettop(L_);
        }
        return typed;
    }

    lua_State* L_;
    std::span<const Value> parms_;
    int base_;
    bool typed_;
    std::array<TypedValue, kTyped> values_;
};

}  // namespace

size_t LuaCallBatch::walkListeners(OrnEventList& list, size_t from, size_t count, std::span<const Value> parms) {
    lua_State* L = mHandler.state();
    ListenerCalls& cache = cacheOf(list);
    if (!cache.current(L) || cache.calls.size() != list.listeners.size())
        cache.rebuild(list.listeners, L, lua::Ref(L, mHandler.index()));
    const PostedArguments posted(L, mHandler.index(), parms);
    const int top = lua_gettop(L);
    ListenerCall looked;
    for (size_t i = from; i < count; ++i) {
        // Re-read at every step: a callback may change what the others call (the cache is
        // then stale, and a nested post of this list may rebuild it). Nothing of `call` is read
        // once the script runs.
        const bool fresh = cache.changes == OrnCallbackChanges::count && cache.builtFor == L;
        const ListenerCall& call = fresh ? cache.calls[i] : (looked = callOf(*list.listeners[i], L));
        if (call.kind == ListenerCall::Kind::Skip) continue;
        OrnEventListener& l = *call.listener;  // the list keeps it through the walk
        // Only a listener finished since the calls were looked up needs its flags read.
        if (!fresh || cache.finishes != OrnListenerFinishes::count)
            if (l.isRemoved() || l.isDone()) continue;
        if (call.kind == ListenerCall::Kind::Generic) return i;
        // What the call needs goes onto the stack first: the callback may release its delegate.
        const int bound = static_cast<int>(call.self.size() + call.extras.size());
        posted.reserveCall(bound);
        lua_rawgeti(L, LUA_REGISTRYINDEX, call.function);
        PostedArguments::pushEach(L, call.self);
        posted.push();
        PostedArguments::pushEach(L, call.extras);
        const int arguments = bound + posted.count();
        if (lua::protectedCall(L, arguments, LUA_MULTRET, mHandler.index()) != 0) lua::throwCallError(L, top);
        if (lua_gettop(L) == top) continue;  // returned nothing: the listener stays
        if (lua_isboolean(L, top + 1)) {
            l.setDone(lua_toboolean(L, top + 1) != 0);
            lua_settop(L, top);
        } else {
            const Value first = valueAt(L, top + 1);
            lua_settop(L, top);
            l.takeFirstResult(first);  // throws
        }
        if (l.isDone()) l.done();
    }
    return count;
}

}  // namespace orn
