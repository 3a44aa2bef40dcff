#pragma once
// The three references host code holds to script-side things. The core uses only these
// interfaces; the script host implements them over Lua, tests implement them in C++.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/value.h"
#include "engine/scene/routine_source.h"

namespace orn {

struct OrnEventList;

// Results of a script call: nullopt means "no call happened" (no function, cleared
// handle); an empty vector means the function returned nothing.
using CallResult = std::optional<Values>;

// The first of the results; nullopt when there are none.
inline std::optional<Value> firstResult(const CallResult& results) {
    if (!results || results->empty()) return std::nullopt;
    return results->front();
}

// What the script host sets up once for a loop of calls (the traceback handler). Opened by
// the loop's first script call (IOrnFunction::openCallBatch) and held until the loop ends;
// the loop hands it to each call (OrnCallBatch, core/call_batch.h).
class IOrnCallBatch {
public:
    virtual ~IOrnCallBatch() = default;
    // The event walk's fast path, entered once per run of listeners it can call itself: walks
    // list.listeners[from, count) as the event manager would (finished ones skipped, check()
    // then done() for each, the list re-read at every step since callbacks may add to it) and
    // returns the index of the first listener it leaves to the generic path (count when none).
    virtual size_t walkListeners(OrnEventList& /*list*/, size_t from, size_t /*count*/,
                                 std::span<const Value> /*parms*/) {
        return from;
    }
};

// Where an OrnCallBatch makes its script host's batch: in the loop's frame, not the heap.
struct OrnCallBatchRoom {
    alignas(std::max_align_t) std::byte bytes[32];
};

// What a call batch keeps beside an event list between posts (its listeners' calls, flattened).
class IOrnListenerCache {
public:
    virtual ~IOrnListenerCache() = default;
    // A batch for a walk that reaches listener `index` of the list, made in `room` from what
    // the cache kept (no look at the listener, its delegate or its function); null when the
    // cache is out of date or that listener is no script call of its own.
    virtual IOrnCallBatch* openCallBatch(OrnCallBatchRoom& room, size_t index) = 0;
};

// Counts the changes that can alter what an event walk calls: a list's contents, a listener's
// delegate, a delegate's callable or bound values, a function handle cleared. A listener
// cache is good while the count it was built at is the count now. Main thread only.
struct OrnCallbackChanges {
    static inline uint64_t count = 0;
    static void note() { ++count; }
};

// A script function.
class IOrnFunction : public HostObject {
public:
    // The arguments of callFirst: the elements of each span, one span after another.
    using ArgParts = std::initializer_list<std::span<const Value>>;

    // Calls the function with `p` in order. Errors raised by the script reach the caller.
    virtual CallResult call(const Values& p) = 0;
    // The bound form for callers that read at most the first result (event and delegate
    // callbacks): no result list is built. nullopt when nothing was called or the function
    // returned nothing (a nil result is a result). `batch` may come from another function
    // and is ignored when it does not fit this one. This default goes through call().
    virtual std::optional<Value> callFirst(ArgParts parts, IOrnCallBatch* batch = nullptr);
    // A batch for a loop of calls to functions of this one's script state, made in `room`
    // (the loop's own, so opening one allocates nothing); null when there is nothing to share.
    virtual IOrnCallBatch* openCallBatch(OrnCallBatchRoom& /*room*/) { return nullptr; }
    // The function run as a routine: each step resumes it as a coroutine (started with `p`)
    // until it returns. Null when there is no function or the script host runs none.
    virtual std::shared_ptr<engine::RoutineSource> asRoutine(const Values& p) { return nullptr; }
    // Drops the function reference; later calls return nullopt.
    virtual void clear() = 0;
};

// A method of a script table bound once, for the calls the host makes often (every frame,
// every message, every event or network delivery). Binding resolves the function and its
// table; each call passes the table first (the script-call convention) and then `args`, and
// asks the script for no result or exactly one. Script errors reach the caller as with
// IOrnFunction::call. Keep the object and call it again; bind anew when the table changes.
//
//     BoundMethodPtr onHit = table->bindMethod("onHit");   // once
//     const Value args[] = {Value(damage)};
//     onHit->invoke(args);                                  // table:onHit(damage)
class IOrnBoundMethod {
public:
    virtual ~IOrnBoundMethod() = default;
    // Whether the table had the function at bind time (an unbound method calls nothing).
    virtual bool isBound() const = 0;
    virtual void invoke(std::span<const Value> args) = 0;
    // The call's first result; nil when it returned none or nothing was called.
    virtual Value invokeForResult(std::span<const Value> args) = 0;
};
using BoundMethodPtr = std::shared_ptr<IOrnBoundMethod>;

// A key-value table handed over by the scripts (or a host-side map with the same face).
class IOrnTable : public HostObject {
public:
    virtual bool isValid() const = 0;
    virtual bool isScriptTable() const = 0;
    // The underlying value: the script table itself, or the host map object. Passed as the
    // first argument of every method call on the table (the script-call convention).
    virtual const Value& getData() const = 0;
    virtual int32_t getCount() const = 0;
    virtual Value getValue(const std::string& key) const = 0;
    virtual void setValue(const std::string& key, const Value& value) = 0;
    virtual void addValue(const std::string& key, const Value& value) = 0;
    virtual bool containsValue(const std::string& key) const = 0;
    virtual bool tryGetValue(const std::string& key, Value& value) const = 0;
    // The indexer's getter and setter.
    virtual Value index(const std::string& key) const = 0;
    virtual void setIndex(const std::string& key, const Value& value) = 0;
    // Never null: a handle whose call returns nullopt when the table has no such function.
    // May be null only when the table cannot have functions at all (a host map, a cleared table).
    virtual FunctionPtr getTableFunction(const std::string& funcName) = 0;
    // The method `funcName` bound with this table; never null. This default goes through
    // getTableFunction and getData; the script host binds straight to the Lua function.
    virtual BoundMethodPtr bindMethod(const std::string& funcName);
    virtual void clear() = 0;
};

// The script manager, registered in the object registry as "GAME_GOD".
class IOrnScripts {
public:
    virtual ~IOrnScripts() = default;
    virtual Values doFile(const std::string& path) = 0;
    virtual Values doString(const std::string& content) = 0;
    // The first element names the sender.
    virtual void postMessage(const Values& obj) = 0;
    virtual bool init() = 0;
    virtual bool reload() = 0;
    virtual void clear() = 0;
    virtual std::optional<std::vector<uint8_t>> readFile(const std::string& fileName) = 0;
    // Runs a full collection of the script state's garbage.
    virtual void collectGarbage() = 0;
};

}  // namespace orn
