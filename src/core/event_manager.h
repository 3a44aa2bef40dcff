#pragma once
// The process-wide publish/subscribe board keyed by integer event ids. Posting an id calls
// its live listeners in subscription order, then those of event_logic; finished and
// removed listeners are swept out after each walk. Main thread only; no locks.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/event_listener.h"
#include "core/event_type.h"

namespace orn {

// The listeners of one event id, in subscription order.
struct OrnEventList {
    std::vector<EventListenerPtr> listeners;
    // Walks of this list in progress (a callback may post the same id again). While one
    // runs, nothing is erased from `listeners`: removals wait for the outermost sweep.
    int32_t walks = 0;
    // OrnListenerFinishes::count at the last sweep, which left no finished listener behind:
    // while the count stands there, a sweep has nothing to erase.
    uint64_t sweptAt = 0;
    // The script host's flattened calls of `listeners` (IOrnCallBatch::walkListeners).
    std::unique_ptr<IOrnListenerCache> cache;
};

class OrnEventManager {
public:
    static EventListenerPtr addListener(int32_t id, const EventTag& tag, const DelegatePtr& call);
    static EventListenerPtr addListener(OrnEventType id, const EventTag& tag, const DelegatePtr& call) {
        return addListener(static_cast<int32_t>(id), tag, call);
    }
    // A tagged listener replaces every other listener of its id with the same tag; adding a
    // removed or finished listener again makes it live.
    static void addListener(const EventListenerPtr& data);
    // Marks it removed; it leaves its list at the next dispatch of its id.
    static bool removeListener(const EventListenerPtr& data);
    // Marks removed every listener of `id` with that tag; false when none matched.
    static bool removeListener(int32_t id, const EventTag& tag);
    static bool removeListener(OrnEventType id, const EventTag& tag) {
        return removeListener(static_cast<int32_t>(id), tag);
    }
    // The listeners of `id`, or null when the id never had any (valid until clear()).
    static const std::vector<EventListenerPtr>* findEventList(int32_t id);
    static const std::vector<EventListenerPtr>* findEventList(OrnEventType id) {
        return findEventList(static_cast<int32_t>(id));
    }
    // The newest listener of `id` with that tag that is not removed; null for a nil or empty tag.
    static EventListenerPtr findEventData(int32_t id, const EventTag& tag);
    static EventListenerPtr findEventData(OrnEventType id, const EventTag& tag) {
        return findEventData(static_cast<int32_t>(id), tag);
    }
    // Walks the listeners of `id`, then those of event_logic. An exception from a callback
    // (or a non-boolean first result) aborts the dispatch without that walk's sweep.
    static void postEvent(int32_t id, std::span<const Value> parms);
    static void postEvent(OrnEventType id, std::span<const Value> parms) { postEvent(static_cast<int32_t>(id), parms); }
    // For a list written at the call site (`postEvent(id, {Value(1)})`): no Values built.
    static void postEvent(int32_t id, std::initializer_list<Value> parms) {
        postEvent(id, std::span<const Value>(parms.begin(), parms.size()));
    }
    static void postEvent(OrnEventType id, std::initializer_list<Value> parms) {
        postEvent(static_cast<int32_t>(id), parms);
    }
    // Clears every listener and forgets every id.
    static void clear();

    // Lists are shared so that a post keeps the lists it walks alive through a clear() made by a callback.
    static inline std::unordered_map<int32_t, std::shared_ptr<OrnEventList>> sEventSet;

private:
    static std::shared_ptr<OrnEventList> findList(int32_t id);
    static void walk(OrnEventList& list, std::span<const Value> parms, OrnCallBatch& batch);
};

}  // namespace orn
