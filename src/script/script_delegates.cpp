#include "script/script_delegates.h"

#include "core/delegate_proxy.h"
#include "script/function.h"

namespace orn {

namespace {

// A host callable over a script function, with the self table it passes first (if any).
class ScriptHostCall : public OrnHostCall {
public:
    ScriptHostCall(FunctionPtr function, TablePtr self)
        : OrnHostCall([function, self](const Values& p) -> CallResult {
              if (!self) return function->call(p);
              Values args{self->getData()};
              args.insert(args.end(), p.begin(), p.end());
              return function->call(args);
          }),
          mFunction(std::move(function)) {}

    // Whether this callable calls the same script function as `function` (identity).
    bool calls(const FunctionPtr& function) const {
        SharedRef mine = referenceOf(Value(mFunction)), theirs = referenceOf(Value(function));
        if (!mine || !theirs || !mine->valid() || !theirs->valid()) return false;
        lua_State* L = mine->state();
        if (L != theirs->state()) return false;
        mine->push(L);
        theirs->push(L);
        const bool same = lua_rawequal(L, -1, -2) != 0;
        lua_pop(L, 2);
        return same;
    }

private:
    FunctionPtr mFunction;
};

HostCall create(const FunctionPtr& function, const TablePtr& self) {
    return function ? std::make_shared<ScriptHostCall>(function, self) : nullptr;
}

}  // namespace

void installScriptDelegates() {
    // One host callable stands for one script function, so removing gives null or the callable.
    DelegateProxy::CreateProxy = [](const std::string&, const FunctionPtr& func) { return create(func, nullptr); };
    DelegateProxy::CreateProxyEx = [](const std::string&, const FunctionPtr& func, const TablePtr& self) {
        return create(func, self);
    };
    DelegateProxy::RemoveProxy = [](const HostCall& obj, const FunctionPtr& func) -> HostCall {
        auto* script = dynamic_cast<ScriptHostCall*>(obj.get());
        return script && script->calls(func) ? nullptr : obj;
    };
    DelegateProxy::RemoveProxyEx = [](const HostCall& obj, const HostCall& dg) -> HostCall {
        return obj == dg ? nullptr : obj;
    };
}

}  // namespace orn
