#pragma once
// The categorised log every part of the host writes through. Safe from any thread: it only
// reads the constant colour table and hands the text to the engine's log.

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/value.h"

namespace orn {

class OrnLog {
public:
    enum class LogType : int32_t {
        None = 0,
        Assets = 1,
        Network = 2,
        Object = 3,
        Script = 4,
        UI = 5,
        World = 6,
        Sound = 7,
        Game = 8,
        Download = 9,
        Other = 10,
    };

    // Colour of each category, indexed by its value; entry 0 (None) is empty.
    static const std::array<std::string, 11> colorArray;

    static void Log(std::string_view message, LogType t = LogType::None);
    static void LogWarning(std::string_view message, LogType t = LogType::None);
    static void LogError(std::string_view message, LogType t = LogType::None);
    // Any value, by its text form. (Templates so that strings never convert to a Value.)
    template <std::same_as<Value> V>
    static void Log(const V& message, LogType t = LogType::None) {
        Log(message.toString(), t);
    }
    template <std::same_as<Value> V>
    static void LogWarning(const V& message, LogType t = LogType::None) {
        LogWarning(message.toString(), t);
    }
    template <std::same_as<Value> V>
    static void LogError(const V& message, LogType t = LogType::None) {
        LogError(message.toString(), t);
    }

    // The rich text a category gives a message: the message itself for None, else
    // "<color={0}><b>{1} : </b></color><color=#eeeeee>{2}</color>".
    static std::string format(std::string_view message, LogType t);
    // The enumeration name of a category ("Object"); "Unknown" outside the range.
    static std::string_view typeName(LogType t);
};

}  // namespace orn
