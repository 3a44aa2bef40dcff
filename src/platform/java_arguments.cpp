/*
 * Converts script values one by one, in order, into typed Java arguments; one unsuitable value
 * throws and nothing is returned.
 */
#include "platform/java_arguments.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace orn::platform {

JavaArgs toJavaArgs(const Values& values, const std::string& method) {
    JavaArgs args;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        if (v.isString()) {
            args.emplace_back(v.asString());
        } else if (v.isBool()) {
            args.emplace_back(v.asBool());
        } else if (v.isNumber()) {
            double d = v.asNumber();
            bool whole =
                v.kind() == Value::Kind::Integer || (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18);
            int64_t n = v.kind() == Value::Kind::Integer ? v.asInteger() : int64_t(d);
            // 3.0 goes out as int32_t 3, 3000000000 as int64_t and 2.5 as double. The explicit
            // types pick the variant's alternative, which stands for the parameter type the Java
            // method declares.
            if (!whole)
                args.emplace_back(d);
            else if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
                args.emplace_back(int32_t(n));
            else
                args.emplace_back(n);
        } else {
            // Counted from 1, so the second value is reported as argument 2.
            throw std::invalid_argument(method + ": argument " + std::to_string(i + 1) + " (" + v.toString() +
                                        ") cannot be passed to Java");
        }
    }
    return args;
}

}  // namespace orn::platform
