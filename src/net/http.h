#pragma once
// One web request: a form whose every field name and value is enciphered (DES, Base64,
// URL escaping), sent by POST or as a GET query, watched once a frame while the object is
// registered, and answered through the script's callback exactly once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/delegate.h"
#include "core/module.h"
#include "net/http_transfer.h"

namespace orn {

class OrnNetwork_Http : public OrnModule {
public:
    // Ordered name/value fields, already enciphered.
    using Form = std::vector<std::pair<std::string, std::string>>;

    // A request without a form and without a URL; sCreateRequest makes usable ones.
    OrnNetwork_Http() = default;
    static std::shared_ptr<OrnNetwork_Http> sCreateRequest(const std::string& url, const DelegatePtr& complateCall);

    void addField(const std::string& fieldName, const std::string& value);
    void post();
    void get();
    // Abandons the request (no callback) after `time` seconds of real time; only once sent.
    void setConnectTimeout(float time);
    // Without setConnectTimeout, a request unanswered after this many seconds of real time
    // fails, and its callback sees the error: no request waits forever.
    static constexpr float kDefaultTimeout = 60;
    static inline float sDefaultTimeout = kDefaultTimeout;
    bool isHasError();
    std::string getDataAsText();
    std::string getDataAsError();
    void onUpdate(float dtTime, float unscaleDtTime) override;
    // Stops watching and drops the transfer; the callback stays.
    void clearNetworkData();
    static void netWwwDebug(const Value& msg);

    // The field cipher, keyed by desKeyIv. Empty text gives "" and a warning; text that is
    // not Base64, or decrypts with bad padding, throws.
    static std::string EncryptDes(const std::optional<std::string>& str, bool isUrl);
    static std::string DecryptDes(const std::optional<std::string>& str, bool isUrl);

    // The DES key and IV, which must equal the web services'. Exactly 8 bytes; anything else
    // is refused (std::invalid_argument) and the key in force stays. Never logged.
    static const std::string& desKeyIv() { return sDesKeyIv; }
    static void setDesKeyIv(const std::string& key);

    // The form as the body or query carries it: escaped name "=" escaped value, joined by "&".
    static std::string encodeForm(const Form& form);

private:
    // A readable form of an enciphered body, for the editor's logs only.
    static std::string DecryptPostData(std::string_view postData, bool isDes, bool isUrl);
    bool hasTransfer(const char* what);
    void send(bool isPost);
    // The debug line of a send: the field values only when asked for by their own flag.
    void logSend(const std::string& prefix, const std::string& body) const;
    void stopWatching();

    static inline std::string sDesKeyIv = "73905846";

    std::unique_ptr<HttpTransfer> mHttpData;
    std::optional<Form> mPostForm;
    std::string mUrl;
    DelegatePtr mCallback;
    bool mIsDataSend = false;
    bool mIsSetTimeout = false;
    float mTimeout = 0;
    // Real time since the send, for the default time-out.
    float mWaited = 0;
    bool mIsDes = true;
    // Counts sends, so the step can tell whether its callback started a new one.
    uint64_t mSends = 0;
};

}  // namespace orn
