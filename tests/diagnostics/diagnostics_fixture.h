/*
 * Gives the diagnostics tests a newly reset engine and a script manager that runs nothing and only
 * records. SetUp empties the registry and registers the recorder in it, where the code under test
 * finds it. Tests then move time on with step() and read the outcome from the last frame's drawn
 * items or from the recorder. TearDown resets engine and registry again, so nothing registered
 * here reaches the next test.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config.h"
#include "core/object.h"
#include "core/script_references.h"
#include "engine/engine.h"
#include "engine/gui/gui_pass.h"
#include "engine/log.h"

namespace orn::diagnostics::testing {

// Stands in for the script manager: records what is posted to the scripts and what they run.
class RecordingScripts : public OrnObject, public IOrnScripts {
public:
    std::vector<Values> posted;
    std::vector<std::string> ran;

    Values doFile(const std::string&) override { return {}; }
    Values doString(const std::string& content) override {
        ran.push_back(content);
        return {};
    }
    void postMessage(const Values& message) override { posted.push_back(message); }
    bool init() override { return true; }
    bool reload() override { return true; }
    void clear() override {}
    std::optional<std::vector<uint8_t>> readFile(const std::string&) override { return std::nullopt; }
    void collectGarbage() override {}
};

// A fresh engine and registry with the recording script manager registered, around each test.
class DiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::instance().reset();
        OrnObject::sClear();
        scripts = std::make_shared<RecordingScripts>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its recorder.
        ASSERT_TRUE(OrnObject::sRegister(OrnConfig_Module::MODULE_SCTIPT, scripts));
    }
    void TearDown() override {
        engine::Engine::instance().reset();
        OrnObject::sClear();
    }

    void step(int frames = 1, float dt = 1.0f / 30) {
        for (int i = 0; i < frames; ++i) engine::Engine::instance().step(dt);
    }
    // Returns the first item of the kind, with an empty text matching any item. The pointer leads
    // into the last frame's list, so finish with it before the next step().
    const engine::GuiItem* drawn(engine::GuiItemKind kind, const std::string& text = "") const {
        for (const auto& item : engine::GuiPass::lastFrame().drawn)
            if (item.kind == kind && (text.empty() || item.text == text)) return &item;
        return nullptr;
    }
    glm::vec2 centreOf(const engine::GuiItem& item) const {
        return {item.rect.x + item.rect.width / 2, item.rect.y + item.rect.height / 2};
    }
    std::vector<std::string> postedCommands() const {
        std::vector<std::string> commands;
        for (const Values& message : scripts->posted) {
            // A command message has exactly two values: the fixed trigger name, then the command
            // text, which is what gets collected.
            EXPECT_EQ(message.size(), 2u);
            EXPECT_EQ(message[0].toString(), "OrnTriggerScript");
            commands.push_back(message[1].toString());
        }
        return commands;
    }

    std::shared_ptr<RecordingScripts> scripts;
};

}  // namespace orn::diagnostics::testing
