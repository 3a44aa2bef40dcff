#pragma once
// The work of a worker-thread job: a host callable run on the job's own thread with the
// job's parameters (element 0 is the job itself, so the work can report progress).

#include <functional>

#include "core/value.h"

namespace orn {

using OrnThreadVoidDelegate = std::function<void(const Values&)>;

class OrnThreadFunction : public HostObject {
public:
    OrnThreadFunction() = default;
    explicit OrnThreadFunction(OrnThreadVoidDelegate work) : doneDelegate(std::move(work)) {}

    void call(const Values& p) const {
        if (doneDelegate) doneDelegate(p);
    }

    // Holds the work, despite its name; may be empty (the job then completes at once).
    OrnThreadVoidDelegate doneDelegate;
};

}  // namespace orn
