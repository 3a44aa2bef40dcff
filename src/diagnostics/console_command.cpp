/*
 * Turns a typed console line into a script message: the text is trimmed and lower-cased, then
 * posted through the script manager looked up in the object registry.
 */
#include "diagnostics/console_command.h"

#include <memory>

#include "core/config.h"
#include "core/object.h"
#include "core/script_references.h"

namespace orn::diagnostics {

namespace {
// Compares plain characters, so the locale has no influence and bytes of multi-byte UTF-8
// characters never match.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

std::string consoleCommandText(std::string_view line) {
    while (!line.empty() && isSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && isSpace(line.back())) line.remove_suffix(1);
    std::string text(line);
    // For example "  Reload UI " becomes "reload ui": inner spaces stay.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool postConsoleCommand(std::string_view line) {
    if (line.empty()) return false;
    auto scripts = std::dynamic_pointer_cast<IOrnScripts>(OrnObject::sGetObject(OrnConfig_Module::MODULE_SCTIPT));
    if (!scripts) return false;
    scripts->postMessage({Value("OrnTriggerScript"), Value(consoleCommandText(line))});
    return true;
}

}  // namespace orn::diagnostics
