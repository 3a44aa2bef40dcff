/*
 * Passes each request for creating or removing a host callable to the matching slot, chosen by
 * overload: with or without a self table, by function or by callable.
 */
#include "core/delegate_proxy.h"

namespace orn {

namespace {
// Tests the slot at each call, so slots may be filled or replaced at any time before use; a filled
// slot's result is returned unchanged.
template <class Slot, class... Args>
HostCall forward(const Slot& slot, const Args&... args) {
    return slot ? slot(args...) : nullptr;
}
}  // namespace

HostCall DelegateProxy::CreateDelegate(const std::string& t, const FunctionPtr& func) {
    return forward(CreateProxy, t, func);
}

HostCall DelegateProxy::CreateDelegate(const std::string& t, const FunctionPtr& func, const TablePtr& self) {
    return forward(CreateProxyEx, t, func, self);
}

HostCall DelegateProxy::RemoveDelegate(const HostCall& obj, const FunctionPtr& func) {
    return forward(RemoveProxy, obj, func);
}

HostCall DelegateProxy::RemoveDelegate(const HostCall& obj, const HostCall& dg) {
    return forward(RemoveProxyEx, obj, dg);
}

}  // namespace orn
