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
#include "scene/circle_motion.h"
#include "scene/orn_frozen.h"
#include "scene/scene_trigger.h"

namespace orn::app {
namespace {

using ::testing::HasSubstr;

// Gives each test a scratch folder with bundle sources in "src" and built bundles in "out". A test
// writes its files with source(), calls build(), then checks the exit code, the captured stderr or
// the bundle file.
class BundleCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("orn-bundle-cmd-" + std::to_string(::getpid()));
        // A folder left behind by an earlier process with the same id would otherwise mix its
        // files into this run.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "src");
        source("hello.txt", "hello");
        // Cut off after the key, so that parsing it as a template fails.
        source("not_json.json", "{\"name\": ");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Writes or replaces a file in "src". The stream is a temporary, closed at the end of the
    // statement, so the content is on disk before a following build() reads it; binary mode keeps
    // the bytes as given.
    void source(const std::string& name, const std::string& text) {
        std::ofstream(root / "src" / name, std::ios::binary) << text;
    }
    // Builds one bundle "b" with the given objects; the exit code, stderr in `errors`.
    int build(const std::string& objects) {
        // The argument is pasted in as JSON text and has to be a complete array: "[]" gives
        // {"bundles": [{"name": "b", "objects": []}]}.
        source("bundles.json", R"({"bundles": [{"name": "b", "objects": )" + objects + "}]}");
        ::testing::internal::CaptureStderr();
        // The first argument is the source folder, the second the output folder, where the bundle
        // appears as a file named after it, "out/b".
        const int code = buildBundles({(root / "src").string(), (root / "out").string()});
        // Ends the capture started above; GoogleTest allows only one stderr capture at a time, so
        // each build has to finish its own.
        errors = ::testing::internal::GetCapturedStderr();
        return code;
    }

    std::filesystem::path root;
    // Holds the stderr of the latest build() only; each call replaces it.
    std::string errors;
};

// Runs one faulty manifest per case and expects exit code 1 with the specific reason, so that a
// refusal for some other cause does not pass.
TEST_F(BundleCommandTest, WhatTheEngineWouldRefuseIsRefusedWithItsReason) {
    struct Case {
        const char* label;
        std::string objects;
        const char* reason;
    };
    // Each reason is a fragment of the message. The texture cases cover both ends of the range:
    // 0x4 has a side below 1, and 70000 is above 16384.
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
        {"field a component does not declare", R"([{"name": "h", "kind": "template", "file": "no_field.json"}])",
         "'CircleMotion' has no field 'speed' (on 'c')"},
        {"integer field given a fraction", R"([{"name": "h", "kind": "template", "file": "fraction.json"}])",
         "the field 'layer' of 'SceneTrigger' is not an integer"},
        {"vector field given two numbers", R"([{"name": "h", "kind": "template", "file": "short.json"}])",
         "the field 'center' of 'CircleMotion' is not 3 numbers"},
        {"string field given a number", R"([{"name": "h", "kind": "template", "file": "number.json"}])",
         "the field 'script' of 'OrnTriggerScript' is not a string"},
        {"fields that are not an object", R"([{"name": "h", "kind": "template", "file": "list.json"}])",
         "the fields of 'OrnFrozen' are not an object"},
        {"component entry without a type", R"([{"name": "h", "kind": "template", "file": "untyped.json"}])",
         "a component is not a type name or {\"type\", \"fields\"}"},
    };
    // The unknown type sits on a child and follows a known one, so the check has to go below the
    // root and past the first component.
    source("odd.json", R"({"name": "h", "children": [{"name": "c", "components": ["MeshFilter", "Warpdrive"]}]})");
    // Puts the component on the child "c" of the root "h", which is why a message can end in "(on
    // 'c')".
    const auto withComponent = [](const std::string& component) {
        return R"({"name": "h", "children": [{"name": "c", "components": [)" + component + "]}]}";
    };
    // "radius" is a declared field, so only "speed" can cause the refusal.
    source("no_field.json", withComponent(R"({"type": "CircleMotion", "fields": {"radius": 2, "speed": 1}})"));
    source("fraction.json", withComponent(R"({"type": "SceneTrigger", "fields": {"layer": 2.5}})"));
    source("short.json", withComponent(R"({"type": "CircleMotion", "fields": {"center": [1, 2]}})"));
    source("number.json", withComponent(R"({"type": "OrnTriggerScript", "fields": {"script": 7}})"));
    source("list.json", withComponent(R"({"type": "OrnFrozen", "fields": [1]})"));
    source("untyped.json", withComponent(R"({"fields": {}})"));
    // The template files are written before this loop, and each build() rewrites bundles.json, so
    // no case sees the objects of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(build(c.objects), 1);
        EXPECT_THAT(errors, HasSubstr(c.reason));
    }
}

// Takes a template the whole way: built into a bundle, loaded from the file, instantiated, then
// searched for its components on both the root and the child.
TEST_F(BundleCommandTest, TemplatesInstantiateWithTheEngineComponentClasses) {
    source("rig.json", R"({"name": "Rig", "components": ["Behaviour", "Camera"],
                          "children": [{"name": "Body", "components": ["MeshFilter", "MeshRenderer", "Root"]}]})");
    // The rest of the test needs the bundle file, so a failed build stops here and prints its
    // stderr.
    ASSERT_EQ(build(R"([{"name": "Rig", "kind": "template", "file": "rig.json"}])"), 0) << errors;
    // The engine is one instance shared by the whole process; it is reset before and after so that
    // objects do not carry over between tests.
    engine::Engine::instance().reset();
    auto bundle = engine::AssetBundle::loadFromFile((root / "out" / "b").string());
    ASSERT_TRUE(bundle);
    auto rig = std::dynamic_pointer_cast<engine::SceneTemplate>(bundle->loadAsset("Rig"))->instantiate();
    EXPECT_TRUE(rig->getComponent<engine::Camera>());
    auto body = rig->transform().find("Body");
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->sceneObject().getComponent<engine::MeshFilter>());
    EXPECT_TRUE(body->sceneObject().getComponent<engine::MeshRenderer>());
    // Looks the component up by its name rather than by a C++ type.
    EXPECT_TRUE(body->sceneObject().getComponent("Root"));
    bundle->unload(true);
    engine::Engine::instance().reset();
}

TEST_F(BundleCommandTest, TemplateFieldsAreSetBeforeTheComponentStarts) {
    // Mixes both forms of a component entry: an object with "type" and "fields", and a bare type
    // name.
    source("carousel.json", R"({"name": "Carousel", "components": [
        {"type": "CircleMotion", "fields": {"center": [1, 0, 2], "radius": 3, "time": 0.25, "curve": [0, 0.5, 1]}},
        {"type": "SceneTrigger", "fields": {"layer": 4}}, "OrnFrozen"]})");
    ASSERT_EQ(build(R"([{"name": "Carousel", "kind": "template", "file": "carousel.json"}])"), 0) << errors;
    engine::Engine::instance().reset();
    auto bundle = engine::AssetBundle::loadFromFile((root / "out" / "b").string());
    ASSERT_TRUE(bundle);
    auto copy = std::dynamic_pointer_cast<engine::SceneTemplate>(bundle->loadAsset("Carousel"))->instantiate();
    auto carousel = copy->getComponent<scene::CircleMotion>();
    ASSERT_TRUE(carousel);
    EXPECT_EQ(carousel->radius, 3);
    // 0.25 and the curve's 0.5 are exact in binary floating point, so plain equality holds after
    // the trip through JSON and the bundle.
    EXPECT_EQ(carousel->time, 0.25f);
    EXPECT_EQ(carousel->curve, (std::vector<float>{0, 0.5f, 1}));
    // Placed on its first slot at creation, with the template's centre and radius already set.
    EXPECT_LT(glm::distance(copy->transform().position(), glm::vec3(1, 0, 5)), 1e-5f);
    // The expected position follows from the fields: centre (1, 0, 2) plus radius 3 along z is (1,
    // 0, 5). Had the fields arrived after the start, the object would not be there yet.
    EXPECT_EQ(copy->getComponent<scene::SceneTrigger>()->layer, 4);
    // Listed without fields, so it keeps the default value.
    EXPECT_EQ(copy->getComponent<scene::OrnFrozen>()->stopTime, 0);
    bundle->unload(true);
    engine::Engine::instance().reset();
}

}  // namespace
}  // namespace orn::app
