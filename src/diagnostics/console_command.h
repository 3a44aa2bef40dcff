#pragma once

#include <string>
#include <string_view>

namespace orn::diagnostics {

// The message a console line becomes: trimmed of white space and lower-cased (ASCII
// letters; other characters stay as they are). Empty when the line holds nothing to send.
std::string consoleCommandText(std::string_view line);

// Posts {"OrnTriggerScript", command} to the scripts when the line holds a command and the
// script manager is registered; says whether it was posted. The line is not changed.
bool postConsoleCommand(std::string_view line);

}  // namespace orn::diagnostics
