#pragma once
// The universal callback that scripts hand to host operations: a script function (or a
// host callable) plus an optional self table and extra arguments fixed at creation.
// Calls pass: self table (when bound), then the call's own arguments, then the extras.

#include <array>
#include <functional>
#include <memory>
#include <span>

#include "core/call_batch.h"
#include "core/script_references.h"
#include "core/utility.h"

namespace orn {

// A callable written in C++ that stands where a script function could: scripts receive it
// as a host object and may pass it back as the first element of a delegate's list.
class OrnHostCall : public HostObject {
public:
    using Body = std::function<CallResult(const Values&)>;

    explicit OrnHostCall(Body body) : mBody(std::move(body)) {}
    // nullopt when the body is empty.
    CallResult call(const Values& p) const { return mBody ? mBody(p) : std::nullopt; }

private:
    Body mBody;
};

using HostCall = std::shared_ptr<OrnHostCall>;

class OrnDelegate : public HostObject {
public:
    // p[0] is the callable: a raw script function, an IOrnFunction or an OrnHostCall. With a
    // function, p[1] may be the self table (raw script table or IOrnTable); everything after
    // the callable (and the table) becomes the extras. Any other p[0] makes a delegate that
    // calls nothing.
    explicit OrnDelegate(const Values& p = {});
    ~OrnDelegate() override;
    OrnDelegate(const OrnDelegate&) = delete;
    OrnDelegate& operator=(const OrnDelegate&) = delete;

    // The bound values alone.
    CallResult call() { return call(Values{}); }
    // The bound self table, then `p`, then the extras. nullopt when nothing is callable.
    // At most one of hostCall and function is set; should the scripts set both, the host
    // callable wins.
    CallResult call(const Values& p);
    // The first result of call(p), without a result list; nullopt when nothing was called or
    // it returned nothing. The calls of one loop share `batch`.
    std::optional<Value> callFirst(std::span<const Value> p, OrnCallBatch& batch);
    // The arguments of a call with `p` in three runs: the self table, `p`, the extras.
    std::array<std::span<const Value>, 3> argumentParts(std::span<const Value> p) const {
        const std::span<const Value> bound(parmas.data(), parmas.size());
        const size_t self = selfCount();
        return {bound.first(self), p, bound.subspan(self)};
    }
    void addParmas(const Value& o) {
        parmas.push_back(o);
        OrnCallbackChanges::note();
    }
    // Releases the callable and the table at once (their own clear() first); the bound
    // values stay.
    void clear();
    // clear() on the held delegate, if any, then drops it.
    static void safeClear(std::shared_ptr<OrnDelegate>& d) { OrnUtility::safeClear(d); }

private:
    // The self table, `p`, then the extras, in one list.
    Values arguments(std::span<const Value> p) const;
    // How many of parmas' leading values are the self table (0 or 1).
    size_t selfCount() const { return table && !parmas.empty() ? 1 : 0; }

public:
    HostCall hostCall;
    TablePtr table;
    FunctionPtr function;
    // With a table bound, element 0 is the table's raw data; the extras follow.
    Values parmas;
};

using DelegatePtr = std::shared_ptr<OrnDelegate>;

}  // namespace orn
