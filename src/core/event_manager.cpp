#include "core/event_manager.h"

#include <algorithm>

#include "core/log.h"

namespace orn {

namespace {
bool finished(const OrnEventListener& l) { return l.isRemoved() || l.isDone(); }

// Counts a walk for its whole extent, exceptions included.
class WalkScope {
public:
    explicit WalkScope(OrnEventList& list) : mList(list) { ++mList.walks; }
    ~WalkScope() { --mList.walks; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    OrnEventList& mList;
};

// Posts in progress on the main thread. A post walks its lists through plain pointers; a
// clear() made by a callback parks the lists it drops here until the outermost post ends.
int postDepth = 0;
std::vector<std::shared_ptr<OrnEventList>> parkedLists;

class PostScope {
public:
    PostScope() { ++postDepth; }
    ~PostScope() {
        if (--postDepth == 0) parkedLists.clear();
    }
    PostScope(const PostScope&) = delete;
    PostScope& operator=(const PostScope&) = delete;
};

// The list of event_logic, looked up once: every post walks it.
OrnEventList* logicList = nullptr;
// The list of the id posted last (a frame posts the same ids over and over), kept until
// clear(): nothing else takes a list out of sEventSet.
int32_t lastPostedId = 0;
OrnEventList* lastPostedList = nullptr;

OrnEventList* postedList(int32_t id) {
    if (lastPostedList && lastPostedId == id) return lastPostedList;
    const auto it = OrnEventManager::sEventSet.find(id);
    if (it == OrnEventManager::sEventSet.end()) return nullptr;
    lastPostedId = id;
    return lastPostedList = it->second.get();
}

// The script host's fast path for the walk once a script call opened the batch (or this
// listener's function opens it); null when the listener has no script function to open one with.
IOrnCallBatch* fastPath(OrnCallBatch& batch, const OrnEventList& list, size_t index) {
    if (IOrnCallBatch* opened = batch.opened()) return opened;
    // The list's cache, when up to date, opens it without a look at the listener.
    if (list.cache)
        if (IOrnCallBatch* opened = batch.forListener(*list.cache, index)) return opened;
    const OrnDelegate* delegate = list.listeners[index]->mDelegate.get();
    if (!delegate || delegate->hostCall || !delegate->function) return nullptr;
    return batch.forCall(*delegate->function);
}
}  // namespace

std::shared_ptr<OrnEventList> OrnEventManager::findList(int32_t id) {
    auto it = sEventSet.find(id);
    return it == sEventSet.end() ? nullptr : it->second;
}

EventListenerPtr OrnEventManager::addListener(int32_t id, const EventTag& tag, const DelegatePtr& call) {
    auto listener = std::make_shared<OrnEventListener>(id, tag, call);
    addListener(listener);
    return listener;
}

void OrnEventManager::addListener(const EventListenerPtr& data) {
    if (!data) {
        OrnLog::LogError("OrnEventManager.addListener: listener is null", OrnLog::LogType::Other);
        return;
    }
    data->markLive();
    OrnCallbackChanges::note();
    auto& slot = sEventSet[data->getEventId()];
    if (!slot) {
        slot = std::make_shared<OrnEventList>();
        if (data->getEventId() == static_cast<int32_t>(OrnEventType::event_logic)) logicList = slot.get();
    }
    auto& listeners = slot->listeners;
    // The newest listener for a tag is the live one; the same object added again (even from
    // its own callback) stays listed once.
    auto replaced = [&](const EventListenerPtr& l) {
        return l != data && data->hasTag() && l->isSameTag(data->getTag());
    };
    if (slot->walks > 0) {
        // Erasing would shift the entries under a walk in progress; its sweep removes them.
        for (auto& l : listeners)
            if (replaced(l)) l->markRemoved();
        if (std::find(listeners.begin(), listeners.end(), data) == listeners.end()) listeners.push_back(data);
    } else {
        std::erase_if(listeners, [&](const EventListenerPtr& l) { return l == data || replaced(l); });
        listeners.push_back(data);
    }
}

bool OrnEventManager::removeListener(const EventListenerPtr& data) {
    if (!data) return false;
    data->markRemoved();
    return true;
}

bool OrnEventManager::removeListener(int32_t id, const EventTag& tag) {
    auto list = findList(id);
    if (!list) return false;
    bool matched = false;
    for (auto& l : list->listeners) {
        if (l->isSameTag(tag)) {
            l->markRemoved();
            matched = true;
        }
    }
    return matched;
}

const std::vector<EventListenerPtr>* OrnEventManager::findEventList(int32_t id) {
    auto list = findList(id);
    return list ? &list->listeners : nullptr;
}

EventListenerPtr OrnEventManager::findEventData(int32_t id, const EventTag& tag) {
    if (!tag || tag->empty()) return nullptr;
    auto list = findList(id);
    if (!list) return nullptr;
    auto it = std::find_if(list->listeners.rbegin(), list->listeners.rend(),
                           [&](const EventListenerPtr& l) { return !l->isRemoved() && l->isSameTag(tag); });
    return it == list->listeners.rend() ? nullptr : *it;
}

void OrnEventManager::walk(OrnEventList& list, std::span<const Value> parms, OrnCallBatch& batch) {
    {
        WalkScope scope(list);
        // Listeners added during the walk wait for the next dispatch.
        const size_t count = list.listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (IOrnCallBatch* fast = fastPath(batch, list, i)) {
                i = fast->walkListeners(list, i, count, parms);
                if (i == count) break;
            }
            // Not a copy of the pointer: nothing leaves `listeners` while a walk runs, so the
            // listener lives through its call even if the vector grows under it.
            OrnEventListener* l = list.listeners[i].get();
            if (!finished(*l) && l->checkIn(batch, parms)) l->done();
        }
    }
    if (list.walks > 0 || list.sweptAt == OrnListenerFinishes::count) return;
    list.sweptAt = OrnListenerFinishes::count;
    if (std::erase_if(list.listeners, [](const EventListenerPtr& l) { return finished(*l); }) > 0)
        OrnCallbackChanges::note();
}

void OrnEventManager::postEvent(int32_t id, std::span<const Value> parms) {
    PostScope post;
    // The script calls of both walks share one traceback handler.
    OrnCallBatch batch;
    if (OrnEventList* list = postedList(id)) walk(*list, parms, batch);
    if (logicList) walk(*logicList, parms, batch);
}

void OrnEventManager::clear() {
    for (auto& [id, list] : sEventSet) {
        for (auto& l : list->listeners) l->clear();
        if (postDepth > 0) parkedLists.push_back(list);
    }
    sEventSet.clear();
    logicList = lastPostedList = nullptr;
    OrnCallbackChanges::note();
}

}  // namespace orn
