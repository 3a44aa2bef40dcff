/*
 * Turns a message and its category into rich text and passes it to the engine's log as
 * information, warning or error. The three public calls meet in write(), which gets the text from
 * format(). colorArray and kTypeNames are parallel tables indexed by the LogType value, so a new
 * category needs an entry at the same index in both.
 */
#include "core/log.h"

#include <fmt/format.h>

#include "engine/log.h"

namespace orn {

const std::array<std::string, 11> OrnLog::colorArray = {
    "", "yellow", "#99ff00", "#33ddff", "#dddddd", "#00ff00", "#ff8800", "#00ffff", "#ff8888", "pink", "white",
};

namespace {
constexpr std::array<std::string_view, 11> kTypeNames = {
    "None", "Assets", "Network", "Object", "Script", "UI", "World", "Sound", "Game", "Download", "Other",
};

bool inRange(OrnLog::LogType t) {
    auto i = static_cast<int32_t>(t);
    return i >= 0 && i < static_cast<int32_t>(kTypeNames.size());
}

void write(engine::LogSeverity severity, std::string_view message, OrnLog::LogType t) {
    engine::Log::write(severity, OrnLog::format(message, t));
}
}  // namespace

std::string_view OrnLog::typeName(LogType t) { return inRange(t) ? kTypeNames[static_cast<size_t>(t)] : "Unknown"; }

std::string OrnLog::format(std::string_view message, LogType t) {
    if (t == LogType::None) return std::string(message);
    std::string_view colour = inRange(t) ? std::string_view(colorArray[static_cast<size_t>(t)]) : "white";
    // Object (3) with "hi" gives "<color=#33ddff><b>Object :
    // </b></color><color=#eeeeee>hi</color>". Braces in message stay as they are, since it is an
    // argument and not part of the pattern.
    return fmt::format("<color={0}><b>{1} : </b></color><color=#eeeeee>{2}</color>", colour, typeName(t), message);
}

void OrnLog::Log(std::string_view message, LogType t) { write(engine::LogSeverity::Info, message, t); }
void OrnLog::LogWarning(std::string_view message, LogType t) { write(engine::LogSeverity::Warning, message, t); }
void OrnLog::LogError(std::string_view message, LogType t) { write(engine::LogSeverity::Error, message, t); }

}  // namespace orn
