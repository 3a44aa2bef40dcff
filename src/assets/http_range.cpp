/*
 * Converts HTTP byte-range header text to ByteRange values and back. A value taken from a header
 * line can go straight to the parser for a reply or for a request; both eat the unit prefix, cut
 * the rest at its separators and let number() judge the digits. No state is kept between calls.
 */
#include "assets/http_range.h"

#include <cctype>
#include <charconv>

namespace orn {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A whole non-negative decimal number.
std::optional<int64_t> number(std::string_view s) {
    int64_t v = 0;
    // from_chars would accept "-5" by itself, so a sign has to be refused here.
    if (s.empty() || s.front() == '-' || s.front() == '+') return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // "12x" stops at the x, and a value beyond int64_t sets ec; both are refused rather than cut
    // short.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Only s is lowered for the comparison, so prefix must be given in lower case. On a mismatch s
// stays untouched.
bool consume(std::string_view& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    s.remove_prefix(prefix.size());
    return true;
}

}  // namespace

std::optional<std::string> headerValue(std::string_view line, std::string_view name) {
    // The colon must follow at once, so a longer header name that merely starts with this one does
    // not match.
    if (!consume(line, name) || line.empty() || line.front() != ':') return std::nullopt;
    return std::string(trim(line.substr(1)));
}

std::optional<ByteRange> parseContentRange(std::string_view value) {
    value = trim(value);
    if (!consume(value, "bytes ")) return std::nullopt;
    size_t slash = value.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    ByteRange r;
    std::string_view span = trim(value.substr(0, slash)), complete = trim(value.substr(slash + 1));
    if (complete != "*") {
        auto c = number(complete);
        if (!c) return std::nullopt;
        r.complete = *c;
    }
    if (span == "*") return r.complete >= 0 ? std::optional(r) : std::nullopt;
    size_t dash = span.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    auto first = number(span.substr(0, dash)), last = number(span.substr(dash + 1));
    // last is inclusive: 0-499/500 passes, 0-500/500 does not.
    if (!first || !last || *last < *first || (r.complete >= 0 && *last >= r.complete)) return std::nullopt;
    r.first = *first;
    r.last = *last;
    return r;
}

std::optional<ByteRange> parseRangeRequest(std::string_view value) {
    value = trim(value);
    if (!consume(value, "bytes=") || value.find(',') != std::string_view::npos) return std::nullopt;
    size_t dash = value.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    // "100-" ends up as first 100, last -1. "-500" ends up as first -1, last 500, where last
    // counts bytes from the end instead of naming a position.
    std::string_view a = trim(value.substr(0, dash)), b = trim(value.substr(dash + 1));
    ByteRange r;
    if (!a.empty()) {
        auto first = number(a);
        if (!first) return std::nullopt;
        r.first = *first;
    }
    if (!b.empty()) {
        auto last = number(b);
        if (!last) return std::nullopt;
        r.last = *last;
    }
    if (a.empty() && b.empty()) return std::nullopt;
    if (r.first >= 0 && r.last >= 0 && r.last < r.first) return std::nullopt;
    return r;
}

std::string formatContentRange(int64_t first, int64_t last, int64_t complete) {
    if (first < 0) return "bytes */" + std::to_string(complete);
    return "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(complete);
}

}  // namespace orn
