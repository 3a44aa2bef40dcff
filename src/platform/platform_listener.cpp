/*
 * Routes messages and focus changes from the Java side to scripts and to the voice code. A coded
 * message enters through receiveMessage, is split at its first semicolon and goes to the callback
 * stored under its code in a static map shared by all listener objects. Speech results pass
 * straight to iFlySDK_IAT, while a focus change is announced to the scripts first and to the voice
 * recorder second.
 */
#include "platform/platform_listener.h"

#include <charconv>
#include <stdexcept>

#include "core/app.h"
#include "core/config.h"
#include "core/object.h"
#include "core/script_references.h"
#include "engine/scene/scene_object.h"
#include "platform/ifly_sdk_iat.h"
#include "platform/voice_recorder.h"

namespace orn::platform {

namespace {

// A decimal int as the Java side writes it: optional blanks around, an optional sign.
int32_t parseCode(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus sign, so the plus is removed by hand: " +12
    // " gives 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t code = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // Comparing the end pointer rejects trailing characters, so "12a" throws and does not pass as
    // 12; a number too large for int32_t throws too.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("onPlatformFuncReceive: '" + std::string(text) + "' is not a function code");
    return code;
}

}  // namespace

void OrnPlatformListener::init() {
    auto object = engine::SceneObject::create(LISTENER_NAME);
    object->dontDestroyOnLoad();
    object->addComponent<OrnPlatformListener>();
}

// A second callback for the same code replaces the first.
void OrnPlatformListener::addListener(int32_t funcCode, const DelegatePtr& call) { mDelegates[funcCode] = call; }

void OrnPlatformListener::onPlatformFuncReceive(const std::string& funcStr) {
    // Only the first semicolon separates, so "7;a;b" calls the callback of code 7 with "a;b". Text
    // without a semicolon is ignored.
    auto semicolon = funcStr.find(';');
    if (semicolon == std::string::npos) return;
    int32_t code = parseCode(std::string_view(funcStr).substr(0, semicolon));
    // Zero and negative codes are dropped without an error, unlike malformed ones, which have
    // already thrown.
    if (code <= 0) return;
    auto found = mDelegates.find(code);
    if (found == mDelegates.end() || !found->second) return;
    DelegatePtr call = found->second;  // the callback may replace itself
    call->call({Value(funcStr.substr(semicolon + 1))});
}

bool OrnPlatformListener::receiveMessage(std::string_view method, const std::string& text) {
    if (method != "onPlatformFuncReceive") return false;
    onPlatformFuncReceive(text);
    return true;
}

void PlatformListener::OnIatSuccMessage(const std::string& str) { iFlySDK_IAT::SuccCallback(str); }
void PlatformListener::OnIatFailMessage(const std::string& str) { iFlySDK_IAT::FailCallback(str); }

void PlatformListener::onApplicationFocus(bool focused) {
    // Repeated reports of the same state stop here, so scripts and recorder hear only real
    // changes.
    if (focused == IsFocused) return;
    IsFocused = focused;
    if (auto scripts = std::dynamic_pointer_cast<IOrnScripts>(OrnObject::sGetObject(OrnConfig_Module::MODULE_SCTIPT)))
        scripts->postMessage({Value("OnApplicationFocus"), Value(focused)});
    VoiceRecorder::OnApplicationFocusChanged(focused);
}

bool PlatformListener::receiveMessage(std::string_view method, const std::string& text) {
    if (method == "OnIatSuccMessage")
        OnIatSuccMessage(text);
    else if (method == "OnIatFailMessage")
        OnIatFailMessage(text);
    else
        return false;
    return true;
}

}  // namespace orn::platform
