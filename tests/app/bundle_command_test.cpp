// `orn bundle` refuses, with exit 1 and its reason, what the engine would refuse to load, and
// templates built by it instantiate with the engine's component classes.

#include "app/bundle_command.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gmock/gmock.h>

#include "engine/bundles/asset_bundle.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_template.h"
#include "engine/scene/transform.h"

namespace orn::app {
namespace {

using ::testing::HasSubstr;

class BundleCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("orn-bundle-cmd-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "src");
        source("hello.txt", "hello");
        source("not_json.json", "{\"name\": ");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void source(const std::string& name, const std::string& text) {
        std::ofstream(root / "src" / name, std::ios::binary) << text;
    }
    // Builds one bundle "b" with the given objects; the exit code, stderr in `errors`.
    int build(const std::string& objects) {
        source("bundles.json", R"({"bundles": [{"name": "b", "objects": )" + objects + "}]}");
        ::testing::internal::CaptureStderr();
        const int code = buildBundles({(root / "src").string(), (root / "out").string()});
        errors = ::testing::internal::GetCapturedStderr();
        return code;
    }

    std::filesystem::path root;
    std::string errors;
};

TEST_F(BundleCommandTest, WhatTheEngineWouldRefuseIsRefusedWithItsReason) {
    struct Case {
        const char* label;
        std::string objects;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"sub-object not in the bundle", R"([{"name": "a", "file": "hello.txt", "subObjects": ["missing"]}])",
         "the sub-object 'missing' of 'a' is not in the bundle 'b'"},
        {"texture side of 0", R"([{"name": "t", "kind": "texture", "width": 0, "height": 4}])", "'t' is 0x4"},
        {"texture side over the limit", R"([{"name": "t", "kind": "texture", "width": 70000, "height": 70000}])",
         "each side is 1 to 16384"},
        {"template that is not JSON", R"([{"name": "h", "kind": "template", "file": "not_json.json"}])",
         "the template 'h': not valid JSON"},
        {"unknown component type", R"([{"name": "h", "kind": "template", "file": "odd.json"}])",
         "no component type is named 'Warpdrive'"},
    };
    source("odd.json", R"({"name": "h", "children": [{"name": "c", "components": ["MeshFilter", "Warpdrive"]}]})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(build(c.objects), 1);
        EXPECT_THAT(errors, HasSubstr(c.reason));
    }
}

TEST_F(BundleCommandTest, TemplatesInstantiateWithTheEngineComponentClasses) {
    source("rig.json", R"({"name": "Rig", "components": ["Behaviour", "Camera"],
                          "children": [{"name": "Body", "components": ["MeshFilter", "MeshRenderer", "Root"]}]})");
    ASSERT_EQ(build(R"([{"name": "Rig", "kind": "template", "file": "rig.json"}])"), 0) << errors;
    engine::Engine::instance().reset();
    auto bundle = engine::AssetBundle::loadFromFile((root / "out" / "b").string());
    ASSERT_TRUE(bundle);
    auto rig = std::dynamic_pointer_cast<engine::SceneTemplate>(bundle->loadAsset("Rig"))->instantiate();
    EXPECT_TRUE(rig->getComponent<engine::Camera>());
    auto body = rig->transform().find("Body");
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->sceneObject().getComponent<engine::MeshFilter>());
    EXPECT_TRUE(body->sceneObject().getComponent<engine::MeshRenderer>());
    EXPECT_TRUE(body->sceneObject().getComponent("Root"));
    bundle->unload(true);
    engine::Engine::instance().reset();
}

}  // namespace
}  // namespace orn::app
