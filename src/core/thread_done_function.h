#pragma once
// The completion of a worker-thread job, run on the main thread: a host callable or a
// script function (called with no arguments), or both.

#include <functional>

#include "core/script_references.h"

namespace orn {

class OrnThreadDoneFunction : public HostObject {
public:
    OrnThreadDoneFunction() = default;
    explicit OrnThreadDoneFunction(std::function<void()> done) : doneDelegate(std::move(done)) {}
    explicit OrnThreadDoneFunction(FunctionPtr done) : doneFunction(std::move(done)) {}

    // The host callable first, then the script function. Script errors reach the caller.
    void call() const {
        if (doneDelegate) doneDelegate();
        if (FunctionPtr f = doneFunction) f->call({});
    }

    std::function<void()> doneDelegate;
    FunctionPtr doneFunction;
};

}  // namespace orn
