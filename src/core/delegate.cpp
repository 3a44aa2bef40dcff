#include "core/delegate.h"

#include <algorithm>

namespace orn {

namespace {
FunctionPtr asFunction(const Value& v) {
    if (v.isFunction()) return v.function();
    if (v.isScript() && v.script()->kind() == IOrnScriptValue::Kind::Function) return v.script()->toFunction();
    return nullptr;
}

TablePtr asTable(const Value& v) {
    if (v.isTable()) return v.table();
    if (v.isScript() && v.script()->kind() == IOrnScriptValue::Kind::Table) return v.script()->toTable();
    return nullptr;
}
}  // namespace

OrnDelegate::OrnDelegate(const Values& p) {
    if (p.empty()) return;
    size_t extras = 1;
    function = asFunction(p[0]);
    if (function) {
        if (p.size() > 1) table = asTable(p[1]);
        if (table) {
            parmas.push_back(table->getData());
            extras = 2;
        }
    } else {
        hostCall = p[0].objectAs<OrnHostCall>();
        if (!hostCall) return;
    }
    parmas.insert(parmas.end(), p.begin() + static_cast<ptrdiff_t>(std::min(extras, p.size())), p.end());
}

OrnDelegate::~OrnDelegate() { clear(); }

CallResult OrnDelegate::call(const Values& p) {
    if (!hostCall && !function) return std::nullopt;
    Values args;
    args.reserve(parmas.size() + p.size());
    auto selfEnd = parmas.begin() + (table && !parmas.empty() ? 1 : 0);
    args.insert(args.end(), parmas.begin(), selfEnd);
    args.insert(args.end(), p.begin(), p.end());
    args.insert(args.end(), selfEnd, parmas.end());
    // Local owners: the callee may clear this delegate while it runs.
    if (HostCall host = hostCall) return host->call(args);
    FunctionPtr f = function;
    return f->call(args);
}

void OrnDelegate::clear() {
    hostCall.reset();
    OrnUtility::safeClear(function);
    OrnUtility::safeClear(table);
}

}  // namespace orn
