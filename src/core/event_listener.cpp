/*
 * Runs one listener's callback and turns its first result into the done flag, by which the
 * dispatching walk decides to call done() and later to drop the listener.
 */
#include "core/event_listener.h"

#include <stdexcept>

#include "core/config.h"
#include "core/log.h"

namespace orn {

bool OrnEventListener::checkIn(OrnCallBatch& batch, std::span<const Value> parms) {
    // Held for the call: the callback may clear this listener (or the whole board).
    DelegatePtr delegate = mDelegate;
    // Without a delegate nothing is called and the flag is returned as it stood.
    if (!delegate) return mIsDone;
    if (std::optional<Value> first = delegate->callFirst(parms, batch)) takeFirstResult(*first);
    return mIsDone;
}

void OrnEventListener::takeFirstResult(const Value& first) {
    // Thrown before setDone(), so the flag keeps its earlier value when the result is not a
    // boolean.
    if (!first.isBool())
        throw std::runtime_error("event listener " + std::to_string(mEventId) + "_" + mTAG.value_or("") +
                                 ": the callback must return a boolean first, got " + first.toString());
    setDone(first.asBool());
}

void OrnEventListener::done() {
    if (OrnConfig::isDebug)
        OrnLog::Log("检测完成: " + std::to_string(mEventId) + "_" + mTAG.value_or(""), OrnLog::LogType::Other);
}

void OrnEventListener::clear() {
    OrnDelegate::safeClear(mDelegate);
    OrnCallbackChanges::note();
}

}  // namespace orn
