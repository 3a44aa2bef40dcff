#pragma once

#include <string>
#include <utility>

#include "script/scripts.h"

namespace orn::app {

// Development mode (a plain script folder read as it is) for as long as this lives: one run of
// `orn run`, one test file's boot of `orn test`.
struct PlainScripts {
    explicit PlainScripts(std::string dir) { OrnScripts::plainScriptDir = std::move(dir); }
    ~PlainScripts() { OrnScripts::plainScriptDir.clear(); }
    PlainScripts(const PlainScripts&) = delete;
    PlainScripts& operator=(const PlainScripts&) = delete;
};

}  // namespace orn::app
