#pragma once

namespace orn {

// Root of every class the host shares by pointer (engine objects, host services,
// callbacks, messages). Values and the binding layer carry these through
// std::shared_ptr<HostObject> and recover the real class with dynamic casts.
class HostObject {
public:
    virtual ~HostObject() = default;
};

}  // namespace orn
