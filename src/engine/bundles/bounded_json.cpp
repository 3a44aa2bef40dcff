/*
 * Parses JSON only after two cheap checks, size first and then nesting, so the depth scan itself
 * runs over a bounded text. Each failure becomes a reason in why.
 */
#include "engine/bundles/bounded_json.h"

namespace orn::engine {

namespace {

// Brackets inside strings do not count, and an escaped quote does not end a string: {"a":[1,"[["]}
// has depth 2. Stray closing brackets must not take the unsigned depth below zero; rejecting them
// is left to the parser.
std::size_t nestingDepth(std::span<const uint8_t> text) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (uint8_t c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<nlohmann::json> parseBoundedJson(std::span<const uint8_t> text, std::size_t maxBytes,
                                               std::size_t maxDepth, std::string& why) {
    if (text.size() > maxBytes) {
        why = "JSON of " + std::to_string(text.size()) + " bytes is over the limit of " + std::to_string(maxBytes);
        return std::nullopt;
    }
    if (nestingDepth(text) > maxDepth) {
        why = "JSON nested deeper than " + std::to_string(maxDepth);
        return std::nullopt;
    }
    try {
        // The last argument turns off parse exceptions, so bad syntax comes back as a discarded
        // value.
        auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        if (value.is_discarded()) {
            why = "not valid JSON";
            return std::nullopt;
        }
        return value;
    } catch (const std::bad_alloc&) {
        why = "not enough memory for the JSON";
        return std::nullopt;
    }
}

}  // namespace orn::engine
