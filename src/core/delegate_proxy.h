#pragma once
// Slots through which the Lua binding layer reaches code generated for this program (the
// factory turning script functions into host callables, and the binder registering the
// generated wrappers) without depending on it. The boot component fills them; an empty
// slot makes its operation a no-op with a null result.

#include <functional>
#include <string>

#include "core/delegate.h"

struct lua_State;

namespace orn {

struct DelegateProxy {
    // `type` names the kind of host callable wanted.
    using Create = std::function<HostCall(const std::string& type, const FunctionPtr& func)>;
    using CreateEx = std::function<HostCall(const std::string& type, const FunctionPtr& func, const TablePtr& self)>;
    // The existing callable with `func` (or the callable `dg`) taken out of it.
    using Remove = std::function<HostCall(const HostCall& obj, const FunctionPtr& func)>;
    using RemoveEx = std::function<HostCall(const HostCall& obj, const HostCall& dg)>;

    static inline Create CreateProxy;
    static inline CreateEx CreateProxyEx;
    static inline Remove RemoveProxy;
    static inline RemoveEx RemoveProxyEx;

    static HostCall CreateDelegate(const std::string& t, const FunctionPtr& func);
    static HostCall CreateDelegate(const std::string& t, const FunctionPtr& func, const TablePtr& self);
    static HostCall RemoveDelegate(const HostCall& obj, const FunctionPtr& func);
    static HostCall RemoveDelegate(const HostCall& obj, const HostCall& dg);
};

struct BinderProxy {
    static inline std::function<void(lua_State*)> proxy;

    static void Bind(lua_State* L) {
        if (proxy) proxy(L);
    }
};

}  // namespace orn
