#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace orn::engine::testing {

// Every test starts from, and leaves behind, a fresh engine.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine.reset(); }
    void TearDown() override { engine.reset(); }

    static std::vector<std::string> errors() {
        std::vector<std::string> lines;
        for (const auto& line : Log::history())
            if (line.severity == LogSeverity::Error) lines.push_back(line.text);
        return lines;
    }

    Engine& engine = Engine::instance();
};

// Writes "<label>.<notification>" to a shared journal for every notification, and runs
// the action set for that notification, if any, right after. The journal must outlive
// the fixture's reset, which destroys the recorder: keep it in the fixture.
class Recorder : public Behaviour {
public:
    Recorder(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    std::map<std::string, std::function<void()>> on;

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onApplicationFocus(bool focused) override { note(focused ? "focus" : "blur"); }
    void onApplicationQuit() override { note("onApplicationQuit"); }
    void onLevelWasLoaded(int level) override { note("onLevelWasLoaded " + std::to_string(level)); }
    void onTriggerEnter(SceneObject& other) override { note("onTriggerEnter " + other.name()); }
    void onTriggerExit(SceneObject& other) override { note("onTriggerExit " + other.name()); }

private:
    void note(const std::string& notification) {
        journal_.push_back(label_ + "." + notification);
        auto action = on.find(notification);
        if (action != on.end()) action->second();
    }

    std::vector<std::string>& journal_;
    std::string label_;
};

}  // namespace orn::engine::testing
