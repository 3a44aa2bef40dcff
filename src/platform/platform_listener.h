#pragma once
// Listeners for what the Java side sends: OrnPlatformListener on "Platform Listener" takes
// coded messages ("<code>;<payload>") to the script callback of each code; PlatformListener
// on "App" takes speech-input results and focus changes.

#include <map>
#include <string>

#include "core/behaviour.h"
#include "core/delegate.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/send_message.h"

namespace orn::platform {

class OrnPlatformListener : public OrnBehaviour, public engine::MessageReceiver {
public:
    static constexpr const char* LISTENER_NAME = "Platform Listener";
    static inline std::map<int32_t, DelegatePtr> mDelegates;

    std::string_view typeName() const override { return "OrnPlatformListener"; }

    // A "Platform Listener" object that survives scene changes, with this component.
    static void init();
    static void addListener(int32_t funcCode, const DelegatePtr& call);
    // A code text that is not a decimal int throws std::invalid_argument.
    void onPlatformFuncReceive(const std::string& funcStr);
    bool receiveMessage(std::string_view method, const std::string& text) override;
};

class PlatformListener : public engine::Behaviour, public engine::MessageReceiver {
public:
    static inline bool IsFocused = true;

    std::string_view typeName() const override { return "PlatformListener"; }
    void OnIatSuccMessage(const std::string& str);
    void OnIatFailMessage(const std::string& str);
    void onApplicationFocus(bool focused) override;
    bool receiveMessage(std::string_view method, const std::string& text) override;
};

}  // namespace orn::platform
