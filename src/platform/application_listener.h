#pragma once
// Configuration-change notices from the Java activity, held back until a script module
// binds itself and replayed two frames after it does.

#include <map>
#include <memory>
#include <string>

#include "core/module.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/send_message.h"

namespace orn::platform {

class ApplicationListenerScript;

class ApplicationListener : public engine::Behaviour, public engine::MessageReceiver {
public:
    static constexpr const char* funcName_onConfigurationChanged = "onConfigurationChanged";

    std::string_view typeName() const override { return "ApplicationListener"; }
    static std::shared_ptr<ApplicationListener> instance() { return mInstance.lock(); }

    void awake() override;
    void update() override;
    void onDestroy() override;

    void SetSctipt(const std::shared_ptr<ApplicationListenerScript>& script);
    void onConfigurationChanged(const std::string& msg);
    bool receiveMessage(std::string_view method, const std::string& text) override;
    // "----c ApplicationListener:" and the text, to the engine's plain log.
    static void Log(const std::string& log);

    // Forgets the bound module (the Lua state closes).
    void unbind() { mScript.reset(); }

private:
    void deliver(const std::string& msg);

    static inline std::weak_ptr<ApplicationListener> mInstance;
    std::shared_ptr<ApplicationListenerScript> mScript;
    std::map<std::string, std::string> mBeforeWaitMessage;
    int delayPost = 0;
};

class ApplicationListenerScript : public OrnModule {
public:
    // Binds itself to the listener and registers as "ApplicationListenerScript".
    void init();
};

}  // namespace orn::platform
