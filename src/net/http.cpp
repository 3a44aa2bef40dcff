/*
 * Gathers enciphered form fields, sends them through an HttpTransfer and reports the end to a
 * script callback. post() and get() share send(), which creates the transfer; onUpdate() must then
 * run every frame, since the transfer advances only when polled there. The getters read the
 * current transfer, so the callback is the place to use them: once it returns, the transfer is
 * dropped unless the callback sent again. Sending without a URL only reaches netWwwDebug(). The
 * cipher key is one static value shared by all requests.
 */
#include "net/http.h"

#include <cstdio>
#include <exception>

#include "core/config.h"
#include "core/log.h"
#include "core/platform.h"
#include "engine/time.h"
#include "net/des_cbc.h"
#include "net/field_cipher.h"
#include "net/url_escape.h"

namespace orn {

namespace {

constexpr auto kNetwork = OrnLog::LogType::Network;
constexpr const char* kNoTransfer =
    "Get the message text fails ! Because You don't create messages, so mHttpData is null !";

}  // namespace

std::shared_ptr<OrnNetwork_Http> OrnNetwork_Http::sCreateRequest(const std::string& url,
                                                                 const DelegatePtr& complateCall) {
    auto request = std::make_shared<OrnNetwork_Http>();
    // An empty form, as opposed to none: addField() and post() both refuse a request whose
    // mPostForm holds no value.
    request->mPostForm.emplace();
    request->mUrl = url;
    request->mCallback = complateCall;
    return request;
}

void OrnNetwork_Http::addField(const std::string& fieldName, const std::string& value) {
    if (!mPostForm) {
        netWwwDebug("HttpForm create fails !!");
        return;
    }
    // Enciphered with the key of this moment, so a later setDesKeyIv() leaves fields already added
    // as they are.
    mPostForm->emplace_back(EncryptDes(fieldName, true), EncryptDes(value, true));
}

void OrnNetwork_Http::post() {
    if (mUrl.empty()) {
        netWwwDebug("send message fails ! send url is null !");
        return;
    }
    if (!mPostForm) {
        netWwwDebug("send message fails ! HttpForm is null !");
        return;
    }
    send(true);
}

void OrnNetwork_Http::get() {
    if (mUrl.empty()) {
        netWwwDebug("send message fails ! send url is null !");
        return;
    }
    send(false);
}

void OrnNetwork_Http::send(bool isPost) {
    // Must precede encodeForm() so that the flag travels with the fields. logSend() counts it too:
    // two added fields show as three on a first send. Without a form, which only get() allows,
    // nothing is added and the query is empty.
    addField("DesFlag", "1");
    const std::string body = mPostForm ? encodeForm(*mPostForm) : std::string();
    if (OrnConfig::isDebugNetWork) logSend(isPost ? "post -> " : "get -> ", body);
    // Replaces, and so aborts, a transfer still running. If creating the new one throws, the old
    // transfer and mSends stay as they were.
    mHttpData = isPost ? HttpTransfer::post(mUrl, body) : HttpTransfer::get(mUrl + "?" + body);
    ++mSends;
    mWaited = 0;
    mIsDataSend = true;
}

void OrnNetwork_Http::logSend(const std::string& prefix, const std::string& body) const {
    // The fields are secrets (the key is published, so enciphered is as good as plain):
    // only their count, unless a developer asked for them explicitly.
    if (!OrnConfig::isDebugNetWorkFieldValues) {
        const auto fields = mPostForm ? mPostForm->size() : 0;
        OrnLog::Log(
            prefix + mUrl + " (" + std::to_string(fields) + " fields; OrnConfig.isDebugNetWorkFieldValues logs them)",
            kNetwork);
        return;
    }
    if (OrnPlatform::isEditorMode) OrnLog::Log(prefix + mUrl + "?" + DecryptPostData(body, mIsDes, true), kNetwork);
    OrnLog::Log(prefix + mUrl + "?" + body, kNetwork);
}

void OrnNetwork_Http::setConnectTimeout(float time) {
    if (!mHttpData) {
        netWwwDebug("Set connect timeout fails ! Because You don't create messages, so mHttpData is null !");
        return;
    }
    mIsSetTimeout = true;
    mTimeout = time;
}

bool OrnNetwork_Http::hasTransfer(const char* what) {
    if (mHttpData) return true;
    netWwwDebug(what);
    return false;
}

bool OrnNetwork_Http::isHasError() { return hasTransfer(kNoTransfer) && !mHttpData->error().empty(); }

std::string OrnNetwork_Http::getDataAsText() {
    if (!hasTransfer(kNoTransfer) || !mHttpData->error().empty()) return {};
    return mHttpData->body();
}

std::string OrnNetwork_Http::getDataAsError() { return hasTransfer(kNoTransfer) ? mHttpData->error() : std::string(); }

void OrnNetwork_Http::onUpdate(float, float) {
    if (!mIsDataSend || !mHttpData) return;
    mHttpData->poll();
    // Applies only while no time-out of its own is set. abandon() marks the transfer done, so the
    // callback below sees the error in this same step: with 60 seconds and half-second frames, the
    // 120th.
    if (!mHttpData->isDone() && !mIsSetTimeout) {
        mWaited += engine::Time::unscaledDeltaTime();
        if (mWaited >= sDefaultTimeout) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", double(sDefaultTimeout));
            mHttpData->abandon(std::string("no answer within ") + seconds +
                               " seconds (OrnNetwork_Http.sDefaultTimeout)");
        }
    }
    if (mHttpData->isDone() && mCallback) {
        // Detached before the call: a callback that raises must not run again next frame,
        // and one that sends this request again keeps its new transfer.
        auto self = std::static_pointer_cast<OrnNetwork_Http>(shared_from_this());
        DelegatePtr callback = std::move(mCallback);
        mCallback.reset();
        stopWatching();
        // If the callback sends again, mSends moves on, say from 1 to 2, and the new transfer is
        // kept; otherwise the answered one is freed.
        const uint64_t send = mSends;
        try {
            callback->call({Value(self)});
        } catch (const std::exception& e) {
            OrnLog::LogError(std::string("HTTP callback failed: ") + e.what(), kNetwork);
        }
        if (mSends == send) mHttpData.reset();
        return;
    }
    if (!mIsSetTimeout) return;
    // Tested before subtracting: 1 second at half-second frames leaves 0.5, then 0, and the third
    // step drops the request. poll() has already run by then, so an answer found in that step
    // still reaches the callback.
    if (mTimeout <= 0) {
        stopWatching();
        mHttpData.reset();
    } else {
        // Real time: a paused game (time scale 0) must not keep a dead request forever.
        mTimeout -= engine::Time::unscaledDeltaTime();
    }
}

void OrnNetwork_Http::stopWatching() {
    mTimeout = 0;
    mIsSetTimeout = false;
    mIsDataSend = false;
}

void OrnNetwork_Http::clearNetworkData() {
    stopWatching();
    mHttpData.reset();
}

void OrnNetwork_Http::netWwwDebug(const Value& msg) {
    if (OrnConfig::isDebug) OrnLog::Log(msg, kNetwork);
}

std::string OrnNetwork_Http::EncryptDes(const std::optional<std::string>& str, bool isUrl) {
    if (!str || str->empty()) {
        OrnLog::LogWarning("Invalid Encrypt Text", kNetwork);
        return {};
    }
    return field_cipher::encrypt(*str, isUrl, sDesKeyIv);
}

std::string OrnNetwork_Http::DecryptDes(const std::optional<std::string>& str, bool isUrl) {
    // Exceptions from decrypt() pass through to the caller; DecryptPostData() catches them.
    auto plain = str ? field_cipher::decrypt(*str, isUrl, sDesKeyIv) : std::nullopt;
    if (!plain) OrnLog::LogWarning("Invalid Decrypt Text", kNetwork);
    return plain.value_or(std::string());
}

void OrnNetwork_Http::setDesKeyIv(const std::string& key) {
    des_cbc::checkKey(key);
    sDesKeyIv = key;
}

std::string OrnNetwork_Http::encodeForm(const Form& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        // After the first pair `out` holds at least "=", so this test works even when names are
        // empty.
        if (!out.empty()) out += '&';
        out += url::escape(name) + "=" + url::escape(value);
    }
    return out;
}

std::string OrnNetwork_Http::DecryptPostData(std::string_view postData, bool isDes, bool isUrl) {
    try {
        // Undoes only the escaping added by encodeForm(). The fields were already escaped when
        // enciphered, so a Base64 "=" is still "%3D" here and does not split a part; DecryptDes()
        // gets isUrl for that inner layer.
        const std::string text = isUrl ? url::unescape(postData) : std::string(postData);
        if (text.empty()) return {};
        std::vector<std::string> parts(1);
        for (char c : text) {
            if (c == '=' || c == '&')
                parts.emplace_back();
            else
                parts.back() += c;
        }
        // "a=" splits into two parts, the second empty, and passes; a lone "a" gives one and is
        // refused.
        if (parts.size() % 2 != 0) throw std::invalid_argument("the body does not hold name=value pairs");
        auto readable = [&](const std::string& part) { return isDes ? DecryptDes(part, isUrl) : part; };
        std::string out;
        for (size_t i = 0; i < parts.size(); i += 2) {
            if (i) out += '&';
            out += readable(parts[i]) + "=" + readable(parts[i + 1]);
        }
        return out;
    } catch (const std::exception& e) {
        OrnLog::LogError(std::string("Post Data解析错误：") + e.what(), kNetwork);
        return {};
    }
}

}  // namespace orn
