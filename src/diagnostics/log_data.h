#pragma once

#include <string>

namespace orn::diagnostics {

// One entry of the console's list: the text shown and its kind (0 normal, 1 warning, 2 error).
struct LogData {
    std::string str;
    int type = 0;
};

}  // namespace orn::diagnostics
