/*
 * Sorts a script's argument list into a callable, an optional self table and extra values, then
 * puts these around the arguments of each call. Both call forms take their order from
 * argumentParts and try the host callable before the script function. Clearing drops the callable
 * and the table, after which calls return nullopt.
 */
#include "core/delegate.h"

#include <algorithm>

namespace orn {

namespace {
// Accepts a wrapped function or a raw script value of that kind; null for anything else lets the
// constructor try the next reading.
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
    // Counts the leading values that are not extras. {f, t, 5} with a table t binds t's data and
    // 5, so call(7) passes (t, 7, 5); {f, 5} has no table, so call(7) passes (7, 5).
    size_t extras = 1;
    function = asFunction(p[0]);
    if (function) {
        if (p.size() > 1) table = asTable(p[1]);
        if (table) {
            parmas.push_back(table->getData());
            extras = 2;
        }
    } else {
        // A host callable takes no self table: a table in p[1] stays an ordinary extra.
        hostCall = p[0].objectAs<OrnHostCall>();
        if (!hostCall) return;
    }
    parmas.insert(parmas.end(), p.begin() + static_cast<ptrdiff_t>(std::min(extras, p.size())), p.end());
}

OrnDelegate::~OrnDelegate() { clear(); }

Values OrnDelegate::arguments(std::span<const Value> p) const {
    Values args;
    args.reserve(parmas.size() + p.size());
    for (const auto& part : argumentParts(p)) args.insert(args.end(), part.begin(), part.end());
    return args;
}

CallResult OrnDelegate::call(const Values& p) {
    // Local owners: the callee may clear this delegate while it runs.
    if (HostCall host = hostCall) return host->call(arguments(p));
    if (FunctionPtr f = function) return f->call(arguments(p));
    return std::nullopt;
}

std::optional<Value> OrnDelegate::callFirst(std::span<const Value> p, OrnCallBatch& batch) {
    // A host callable takes one list, so the arguments are copied together here and the batch
    // stays unopened.
    if (HostCall host = hostCall) return firstResult(host->call(arguments(p)));
    FunctionPtr f = function;
    if (!f) return std::nullopt;
    // The arguments go straight from the bound values and `p` onto the script's stack.
    const auto parts = argumentParts(p);
    return f->callFirst({parts[0], parts[1], parts[2]}, batch.forCall(*f));
}

void OrnDelegate::clear() {
    // Noted before anything is released, as addParmas also notes its change.
    OrnCallbackChanges::note();
    hostCall.reset();
    OrnUtility::safeClear(function);
    OrnUtility::safeClear(table);
}

}  // namespace orn
