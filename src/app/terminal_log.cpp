/*
 * Formats engine log lines for a terminal and filters them by severity and category. TerminalLog
 * registers a listener that counts errors, drops unwanted lines and sends the rest through
 * terminalLine(), which adds the severity prefix and has richTextToTerminal() translate the tags.
 * parseLogCategories() and lineCategory() have to agree on the spelling of names, as the listener
 * compares them exactly.
 */
#include "app/terminal_log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include <unistd.h>

#include <fmt/format.h>

#include "core/log.h"

namespace orn::app {

namespace {

struct Rgb {
    int r, g, b;
};

// Takes a listed name, in lower case, or '#' with six digits: "#ff8000" gives 255, 128, 0.
std::optional<Rgb> parseColour(std::string_view c) {
    static const std::unordered_map<std::string_view, Rgb> named = {
        {"yellow", {255, 255, 0}}, {"pink", {255, 192, 203}}, {"white", {255, 255, 255}}, {"red", {255, 0, 0}},
        {"green", {0, 255, 0}},    {"blue", {0, 0, 255}},     {"cyan", {0, 255, 255}},    {"black", {0, 0, 0}},
        {"grey", {128, 128, 128}}, {"orange", {255, 165, 0}},
    };
    if (auto it = named.find(c); it != named.end()) return it->second;
    if (c.size() == 7 && c[0] == '#') {
        try {
            unsigned long v = std::stoul(std::string(c.substr(1)), nullptr, 16);
            return Rgb{int(v >> 16 & 0xff), int(v >> 8 & 0xff), int(v & 0xff)};
        } catch (...) {
            // stoul throws when it finds no hex digit to start with; the colour then counts as
            // unknown.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The escape a tag stands for ("" to drop it), or nullopt when it is not a tag we know.
std::optional<std::string> tagEscape(std::string_view tag, bool colour) {
    // 22 ends bold and 39 restores the default foreground. Neither touches the other, so the tags
    // may close in any order.
    if (tag == "b") return colour ? "\x1b[1m" : "";
    if (tag == "/b") return colour ? "\x1b[22m" : "";
    if (tag == "/color") return colour ? "\x1b[39m" : "";
    if (tag.starts_with("color=")) {
        auto rgb = parseColour(tag.substr(6));
        // An empty string still means a known tag, which the caller removes from the text; nullopt
        // would leave the tag in the output.
        if (!rgb || !colour) return std::string();  // an unknown colour keeps the default
        // The darkest component decides: white passes, while yellow has a blue of 0 and keeps its
        // colour.
        if (std::min({rgb->r, rgb->g, rgb->b}) >= 0xd0) return "\x1b[39m";
        return fmt::format("\x1b[38;2;{};{};{}m", rgb->r, rgb->g, rgb->b);
    }
    return std::nullopt;
}

}  // namespace

std::string richTextToTerminal(std::string_view text, bool colour) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                if (auto escape = tagEscape(text.substr(i + 1, close - i - 1), colour)) {
                    out += *escape;
                    i = close + 1;
                    continue;
                }
            }
        }
        // Also reached by a '<' that starts no known tag. Just that one character is copied, so a
        // tag further on is still found: in "a < <b>x" the first '<' stays and <b> is translated.
        out += text[i++];
    }
    // Keeps a tag that was left open from colouring whatever is printed next.
    if (colour && out.find('\x1b') != std::string::npos) out += "\x1b[0m";
    return out;
}

std::optional<engine::LogSeverity> parseLogLevel(std::string_view name) {
    using S = engine::LogSeverity;
    if (name == "info") return S::Info;
    if (name == "warning") return S::Warning;
    if (name == "error") return S::Error;
    return std::nullopt;
}

std::string terminalLine(engine::LogSeverity severity, std::string_view text, bool colour) {
    std::string line;
    if (severity == engine::LogSeverity::Error) line = colour ? "\x1b[1;31merror:\x1b[0m " : "error: ";
    if (severity == engine::LogSeverity::Warning) line = colour ? "\x1b[1;33mwarning:\x1b[0m " : "warning: ";
    return line + richTextToTerminal(text, colour) + "\n";
}

std::string_view lineCategory(std::string_view text) {
    constexpr std::string_view open = "<b>", close = " : </b>";
    if (!text.starts_with("<color=")) return "None";
    const size_t start = text.find(open);
    const size_t end = text.find(close);
    // "<color=red><b>Game : </b>" gives "Game". Once end lies after start it is past the whole
    // "<b>", so the length cannot drop below zero. The result points into `text` and lives no
    // longer than it.
    if (start == std::string_view::npos || end == std::string_view::npos || end < start) return "None";
    return text.substr(start + open.size(), end - start - open.size());
}

std::optional<std::set<std::string>> parseLogCategories(std::string_view list, std::string& error) {
    std::set<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        // After the last name find() gives npos, which min() cuts to the size; start then becomes
        // size + 1 and ends the loop. In "Game,UI" the ends are 4 and 7.
        size_t end = std::min(list.find(',', start), list.size());
        std::string_view wanted = list.substr(start, end - start);
        bool known = false;
        // Relies on the log types running from 0 without gaps and on Other being the last.
        for (int32_t t = 0; t <= static_cast<int32_t>(OrnLog::LogType::Other) && !known; ++t) {
            std::string_view name = OrnLog::typeName(static_cast<OrnLog::LogType>(t));
            known = std::equal(name.begin(), name.end(), wanted.begin(), wanted.end(),
                               [](char a, char b) { return std::tolower(a) == std::tolower(b); });
            // Stores the log's own spelling and not the user's, so "game" still matches what
            // lineCategory() returns.
            if (known) names.emplace(name);
        }
        if (!known) {
            error = "unknown log category '" + std::string(wanted) +
                    "' (None, Assets, Network, Object, Script, UI, World, Sound, Game, Download, Other)";
            return std::nullopt;
        }
        start = end + 1;
    }
    return names;
}

TerminalLog::TerminalLog(std::FILE* out, engine::LogSeverity minimum, std::set<std::string> categories) {
    // Colour on a terminal, unless the user asks for none (the NO_COLOR convention).
    const char* noColour = std::getenv("NO_COLOR");
    bool colour = isatty(fileno(out)) != 0 && !(noColour && *noColour);
    // The listener keeps `this` and `out`, so both must last until the destructor removes it.
    mListener = engine::Log::addListener([this, out, colour, minimum, categories = std::move(categories)](
                                             engine::LogSeverity severity, const std::string& text) {
        if (severity == engine::LogSeverity::Error) ++mErrors;
        // Relies on the severities being declared in rising order.
        if (severity < minimum) return;
        if (!categories.empty() && severity != engine::LogSeverity::Error &&
            !categories.contains(std::string(lineCategory(text))))
            return;
        std::string line = terminalLine(severity, text, colour);
        // The line goes out in one write and is flushed at once, so it is not left in the buffer
        // if the process dies.
        std::fwrite(line.data(), 1, line.size(), out);
        std::fflush(out);
    });
}

TerminalLog::~TerminalLog() { engine::Log::removeListener(mListener); }

}  // namespace orn::app
