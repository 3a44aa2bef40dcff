#pragma once
// An engine with a boot component to run the asset routines on, and bundles built by
// `orn bundle` from a description the test gives, in a private update folder (and a
// streaming folder beside it).

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "../core/log_capture.h"
#include "app/bundle_command.h"
#include "assets/asset_manager.h"
#include "core/app.h"
#include "engine/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace orn::test {

class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::instance().reset();
        root = std::filesystem::temp_directory_path() / ("orn-assets-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "src");
        auto app = engine::SceneObject::create("App");
        app->dontDestroyOnLoad();
        OrnApp::behaviour = app->addComponent<engine::Behaviour>();
    }
    void TearDown() override {
        manager.reset();
        OrnApp::behaviour.reset();
        engine::Engine::instance().reset();
        std::filesystem::remove_all(root);
    }

    // Writes a source file for the description.
    void source(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((root / "src" / name).parent_path());
        std::ofstream(root / "src" / name, std::ios::binary) << text;
    }
    // Builds the bundles of a description's "bundles" list into the update folder, or the
    // streaming folder.
    void build(const std::string& bundles, bool streaming = false) {
        std::ofstream(root / "src" / "bundles.json") << R"({"bundles": )" << bundles << "}";
        const auto out = root / (streaming ? "streaming" : "update") / "Assets";
        ASSERT_EQ(app::buildBundles({(root / "src").string(), out.string()}), 0);
    }
    // A manager over the folders, with the manifest loaded.
    std::shared_ptr<OrnAssetManager> makeManager() {
        manager = std::make_shared<OrnAssetManager>();
        manager->ASSETS_ROOT_PATH = (root / "update" / "Assets").string() + "/";
        manager->ASSETS_STREAMING_PATH = (root / "streaming" / "Assets").string() + "/";
        manager->init("AssetsManager");
        return manager;
    }
    // Steps frames until done() holds; false after ten seconds.
    bool frameUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            engine::Engine::instance().step(1.0f / 30);
        }
        return true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::instance().step(1.0f / 30);
    }

    std::filesystem::path root;
    std::shared_ptr<OrnAssetManager> manager;
    LogCapture log;
};

}  // namespace orn::test
