/*
 * Wraps libcurl's percent-encoding pair for string views. Both directions skip empty input, bound
 * the length, and copy the library's buffer into a std::string before CurlText frees it.
 */
#include "net/url_escape.h"

#include <climits>
#include <memory>
#include <stdexcept>

#include <curl/curl.h>

namespace orn::url {

namespace {

struct CurlFree {
    void operator()(char* p) const { curl_free(p); }
};
using CurlText = std::unique_ptr<char, CurlFree>;

int lengthOf(std::string_view text) {
    if (text.size() > INT_MAX) throw std::length_error("text too long to escape");
    return static_cast<int>(text.size());
}

}  // namespace

// The library ignores the handle argument of its escaping functions (since 7.82).
std::string escape(std::string_view text) {
    // libcurl takes length 0 to mean "call strlen", and an empty view need not point at terminated
    // text.
    if (text.empty()) return {};
    CurlText out(curl_easy_escape(nullptr, text.data(), lengthOf(text)));
    if (!out) throw std::bad_alloc();
    return out.get();
}

std::string unescape(std::string_view text) {
    if (text.empty()) return {};
    int length = 0;
    CurlText out(curl_easy_unescape(nullptr, text.data(), lengthOf(text), &length));
    if (!out) throw std::bad_alloc();
    // The explicit length keeps decoded zero bytes: "a%00b" gives three characters.
    return std::string(out.get(), static_cast<size_t>(length));
}

}  // namespace orn::url
