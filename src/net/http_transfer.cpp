/*
 * Runs one HTTP request on libcurl's multi interface, or plays back a recorded answer when
 * network_tape takes the request over. get() and post() go through sent(), which numbers the
 * request and picks the kind; a null mHandles marks a replayed transfer from then on. poll()
 * drives either kind until mDone is set. For a real one, curl's callbacks fill mBody and
 * mStatusLine during advance(), and finish() turns curl's result into mError.
 */
#include "net/http_transfer.h"

#include <stdexcept>

#include <curl/curl.h>

#include "net/network_tape.h"

namespace orn {

namespace {

void initialiseOnce() {
    // The static runs curl_global_init once per process; a failure is remembered and thrown again
    // on each later call.
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) throw std::runtime_error(std::string("HTTP client: ") + curl_easy_strerror(code));
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

struct HttpTransfer::Handles {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // The easy handle leaves the multi handle before either is cleaned up, the order libcurl asks
    // for. The null checks cover a constructor that failed halfway.
    ~Handles() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }
};

HttpTransfer::HttpTransfer(const std::string& url) : mHandles(std::make_unique<Handles>()) {
    initialiseOnce();
    mHandles->multi = curl_multi_init();
    mHandles->easy = curl_easy_init();
    // Throwing here skips ~HttpTransfer, but the mHandles member is already built, so its
    // destructor frees whichever handle was obtained.
    if (!mHandles->multi || !mHandles->easy) throw std::runtime_error("HTTP client: out of handles");
    CURL* e = mHandles->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A script's URL, or a server's redirect, must not reach files or other protocols.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    // curl keeps this pointer, and the `this` given below, so the object must stay at its address
    // while the handle lives. The buffer has the 256 bytes curl requires.
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, mErrorDetail);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
}

HttpTransfer::~HttpTransfer() = default;

std::unique_ptr<HttpTransfer> HttpTransfer::sent(const std::string& method, const std::string& url,
                                                 const std::string& body) {
    static uint32_t requests = 0;
    const uint32_t number = ++requests;
    // True from requestSent() selects the replayed kind, which opens no curl handles. The number
    // is used up either way.
    std::unique_ptr<HttpTransfer> t(network_tape::requestSent(number, method, url, body) ? new HttpTransfer
                                                                                         : new HttpTransfer(url));
    t->mNumber = number;
    return t;
}

std::unique_ptr<HttpTransfer> HttpTransfer::get(const std::string& url) {
    auto t = sent("GET", url, "");
    if (t->mHandles) t->start();
    return t;
}

std::unique_ptr<HttpTransfer> HttpTransfer::post(const std::string& url, const std::string& body) {
    auto t = sent("POST", url, body);
    if (!t->mHandles) return t;
    // The size goes first, because COPYPOSTFIELDS copies that many bytes. The copy is needed since
    // `body` may be gone by the time poll() sends it.
    curl_easy_setopt(t->mHandles->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(t->mHandles->easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    t->start();
    return t;
}

void HttpTransfer::start() {
    CURLMcode code = curl_multi_add_handle(mHandles->multi, mHandles->easy);
    if (code != CURLM_OK) throw std::runtime_error(std::string("HTTP client: ") + curl_multi_strerror(code));
}

bool HttpTransfer::poll() {
    if (mDone) return true;
    if (!mHandles) {
        // Without an answer yet, mDone stays false and the next poll asks again.
        if (auto answer = network_tape::replayedResponse(mNumber)) {
            mError = std::move(answer->first);
            mBody = std::move(answer->second);
            mDone = true;
            mWait.end();
        }
        return mDone;
    }
    advance();
    if (mDone) {
        // Reached once per transfer at most, since a finished one returns at the top.
        network_tape::noteResponse(mNumber, mError, mBody);
        mWait.end();
    }
    return mDone;
}

void HttpTransfer::advance() {
    int running = 0;
    CURLMcode code = curl_multi_perform(mHandles->multi, &running);
    if (code != CURLM_OK) {
        mError = std::string("HTTP client: ") + curl_multi_strerror(code);
        mDone = true;
        return;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(mHandles->multi, &queued))
        if (msg->msg == CURLMSG_DONE) finish(msg->data.result);
}

void HttpTransfer::abandon(const std::string& why) {
    if (mDone) return;
    mDone = true;
    mWait.end();
    mError = why;
    mBody.clear();
}

void HttpTransfer::finish(int result) {
    mDone = true;
    auto code = static_cast<CURLcode>(result);
    // Tested before the curl code: the refusal in onBody() arrives here as a mere write error,
    // which would hide the reason.
    if (mTooLarge) {
        mError = "the answer is larger than " + std::to_string(kMaxBody >> 20) + " MiB";
    } else if (code != CURLE_OK) {
        mError = curl_easy_strerror(code);
        if (mErrorDetail[0]) mError += std::string(": ") + mErrorDetail;
    } else {
        long status = 0;
        curl_easy_getinfo(mHandles->easy, CURLINFO_RESPONSE_CODE, &status);
        // curl counts a 404 as a successful transfer, so error statuses are caught here.
        if (status >= 400) mError = mStatusLine.empty() ? "HTTP status " + std::to_string(status) : mStatusLine;
    }
    if (!mError.empty()) mBody.clear();
}

size_t HttpTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    const size_t n = size * count;
    // Exactly 64 MiB is still accepted; a chunk that would pass it is refused whole.
    if (t->mBody.size() + n > kMaxBody) {
        t->mTooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->mBody.append(data, n);
    return n;
}

size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    const std::string_view line(data, size * count);
    // Each answer of a redirect chain starts with its status line; the last one counts.
    if (line.starts_with("HTTP/")) t->mStatusLine = trimmed(line);
    return size * count;
}

}  // namespace orn
