/*
 * Serves enciphered form requests with an httplib server that listens on its own thread. Each GET
 * or POST goes through answer(): the optional delay, the optional forced failure, deciphering of
 * the fields, the DesFlag check, then the enciphered JSON reply. stop() shares `mStopping` with
 * the waiting handlers under `mMutex` and wakes them before it shuts the server down.
 */
#include "app/devserver_web.h"

#include <map>
#include <stdexcept>

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "core/log.h"
#include "net/des_cbc.h"
#include "net/field_cipher.h"

namespace orn::app {

namespace {

using nlohmann::json;

// Deciphered fields may hold bytes that are not UTF-8; the replace handler substitutes them where
// dump() would otherwise throw.
std::string dumped(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Errors go out as plain JSON, not enciphered like a good answer.
void answerError(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(dumped({{"code", status}, {"error", message}}), "application/json");
}

}  // namespace

void DevserverWeb::check(const DevserverWebOptions& options) {
    des_cbc::checkKey(options.desKeyIv);
    // Malformed JSON parses to a discarded value, which is not an object either, so one test
    // refuses both.
    if (!options.answer.empty() && !json::parse(options.answer, nullptr, false).is_object())
        throw std::invalid_argument("the web answer must be a JSON object");
    if (options.delay.count() < 0 || options.delay > kMaxDelay)
        throw std::invalid_argument("the web delay must be 0 to " + std::to_string(kMaxDelay.count()) + " ms");
    if (options.failStatus != 0 && (options.failStatus < 400 || options.failStatus > 599))
        throw std::invalid_argument("the web failure status must be 400 to 599");
}

// Checking here lets answer() parse the configured JSON later without handling errors.
DevserverWeb::DevserverWeb(DevserverWebOptions options) : mOptions(std::move(options)) { check(mOptions); }

DevserverWeb::~DevserverWeb() { stop(); }

bool DevserverWeb::start(std::string& error) {
    mServer = std::make_unique<httplib::Server>();
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); };
    mServer->Get(".*", handler);
    mServer->Post(".*", handler);
    // Binding happens on the caller's thread, so a failure is known before a thread exists. Both
    // branches yield -1 on failure.
    mPort = mOptions.port == 0 ? mServer->bind_to_any_port("127.0.0.1")
                               : (mServer->bind_to_port("127.0.0.1", mOptions.port) ? mOptions.port : -1);
    if (mPort <= 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(mOptions.port);
        mServer.reset();
        return false;
    }
    mThread = std::thread([server = mServer.get()] { server->listen_after_bind(); });
    // A stop() before the server runs would be lost.
    while (!mServer->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void DevserverWeb::stop() {
    {
        // Set under the mutex so that a handler between testing the flag and going to sleep cannot
        // miss the wake-up.
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    // Wakes delayed handlers first; otherwise the shutdown could last as long as their delay.
    mStopped.notify_all();
    if (mServer) mServer->stop();
    if (mThread.joinable()) mThread.join();
    mServer.reset();
}

bool DevserverWeb::waitDelay() {
    std::unique_lock lock(mMutex);
    // wait_for() returns the predicate's value, true once stopping, so the result is negated: a
    // delay that ran its course gives true.
    return !mStopped.wait_for(lock, mOptions.delay, [this] { return mStopping; });
}

void DevserverWeb::answer(const httplib::Request& req, httplib::Response& res) {
    // The delay comes before the forced failure, so failing answers are late too; neither looks at
    // the fields.
    if (mOptions.delay.count() > 0 && !waitDelay()) return answerError(res, 503, "the service is stopping");
    if (mOptions.failStatus) return answerError(res, mOptions.failStatus, "failure asked for by the devserver options");

    // httplib has form-decoded the body or the query; what is left is the field cipher.
    std::map<std::string, std::string> fields;
    std::string names;
    try {
        for (const auto& [name, value] : req.params) {
            auto plainName = field_cipher::decrypt(name, true, mOptions.desKeyIv);
            // An empty value stands for itself and is not deciphered.
            auto plainValue =
                value.empty() ? std::optional<std::string>("") : field_cipher::decrypt(value, true, mOptions.desKeyIv);
            // Thrown only to reach the catch below, which gives the same 400 for each kind of bad
            // field.
            if (!plainName || !plainValue) throw std::invalid_argument("empty or partial cipher");
            // If a name comes twice, the last value read wins.
            fields[*plainName] = *plainValue;
            if (*plainName != "DesFlag") names += (names.empty() ? "" : ", ") + *plainName;
        }
    } catch (const std::exception&) {
        OrnLog::LogWarning("devserver web: " + req.method + " " + req.path + ": a field is not enciphered with the key",
                           OrnLog::LogType::Network);
        return answerError(res, 400, "a field is not enciphered with the service's key");
    }
    auto flag = fields.find("DesFlag");
    if (flag == fields.end() || flag->second != "1") return answerError(res, 400, "DesFlag is missing");
    // Removed so that the echo answer shows only the caller's own fields.
    fields.erase(flag);
    // Field names only: values may be passwords.
    OrnLog::Log("devserver web: " + req.method + " " + req.path + " (" + names + ")", OrnLog::LogType::Network);

    // Without a configured answer the request is echoed: user=bob sent to /login gives code 0, msg
    // "ok", path "/login" and fields {"user":"bob"}.
    json body = mOptions.answer.empty() ? json{{"code", 0}, {"msg", "ok"}, {"path", req.path}, {"fields", fields}}
                                        : json::parse(mOptions.answer);
    res.set_content(field_cipher::encrypt(dumped(body), false, mOptions.desKeyIv), "text/plain");
}

}  // namespace orn::app
