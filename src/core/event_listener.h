#pragma once
// One subscription on the event board: an event id, an optional subscriber tag and the
// callback. The callback's first result says whether the listener is finished.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/delegate.h"

namespace orn {

// A subscriber tag; nullopt is the script side's nil.
using EventTag = std::optional<std::string>;

// Counts the listeners marked removed or done. While it stands where it stood when a walk's
// view of a list was made, no listener of that list finished since, so a walk need not read
// each listener's flags. Main thread only.
struct OrnListenerFinishes {
    static inline uint64_t count = 0;
};

class OrnEventListener : public HostObject {
public:
    OrnEventListener(int32_t id, EventTag tag, DelegatePtr call)
        : mEventId(id), mTAG(std::move(tag)), mDelegate(std::move(call)) {}

    void markRemoved() {
        mRemoved = true;
        ++OrnListenerFinishes::count;
    }
    // Adding a listener (again) makes it live, whatever it was before.
    void markLive() {
        mRemoved = mIsDone = false;
        OrnCallbackChanges::note();
    }
    bool isRemoved() const { return mRemoved; }
    bool isDone() const { return mIsDone; }
    void setDone(bool done) {
        mIsDone = done;
        if (done) ++OrnListenerFinishes::count;
    }
    bool hasTag() const { return mTAG && !mTAG->empty(); }
    // Ordinal equality; two nil tags are equal.
    bool isSameTag(const EventTag& tag) const { return mTAG == tag; }
    int32_t getEventId() const { return mEventId; }
    const EventTag& getTag() const { return mTAG; }

    // Calls the delegate with `parms` and takes its first result as the done flag; no
    // results leave the flag as it was. A first result that is not a boolean throws
    // std::runtime_error, which aborts the dispatch.
    bool check(const Values& parms) {
        OrnCallBatch batch;
        return checkIn(batch, parms);
    }
    // The same as one call of a dispatch loop that shares `batch`.
    virtual bool checkIn(OrnCallBatch& batch, std::span<const Value> parms);
    // A callback's first result as the done flag; anything but a boolean throws as check() says.
    void takeFirstResult(const Value& first);
    virtual void done();
    // Releases the delegate's function and table.
    virtual void clear();

    int32_t mEventId;
    EventTag mTAG;
    DelegatePtr mDelegate;

private:
    bool mIsDone = false;
    bool mRemoved = false;
};

using EventListenerPtr = std::shared_ptr<OrnEventListener>;

}  // namespace orn
