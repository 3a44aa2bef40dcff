#pragma once
// The byte-range syntax of HTTP: "Range: bytes=FIRST-[LAST]" asked by a client, and
// "Content-Range: bytes FIRST-LAST/COMPLETE" (or "bytes */COMPLETE") answered by a server.
// Parsers of outside input: anything malformed gives nullopt.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orn {

struct ByteRange {
    int64_t first = -1;     // -1: none given ("bytes */N", or a suffix range "bytes=-N")
    int64_t last = -1;      // -1: to the end
    int64_t complete = -1;  // the whole length in a Content-Range; -1 when "*"
};

// The value of a header line "Name: value\r\n" when its name is `name` (case-insensitive).
std::optional<std::string> headerValue(std::string_view line, std::string_view name);
std::optional<ByteRange> parseContentRange(std::string_view value);
// One range of a Range header; lists of ranges are not taken.
std::optional<ByteRange> parseRangeRequest(std::string_view value);
std::string formatContentRange(int64_t first, int64_t last, int64_t complete);

}  // namespace orn
