// The generic bound form of a script function: for functions that are not Lua functions
// (test doubles, host stand-ins).

#include "core/script_references.h"

namespace orn {

std::optional<Value> IOrnFunction::callFirst(ArgParts parts, IOrnCallBatch*) {
    Values args;
    for (const auto& part : parts) args.insert(args.end(), part.begin(), part.end());
    return firstResult(call(args));
}

}  // namespace orn
