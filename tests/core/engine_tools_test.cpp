/*
 * Drives the static engine helpers against the engine itself: cloning, deletion, components,
 * preferences, mesh collection, path look-ups, animation, navigation, shaders and memory figures.
 * The fixture gives the process its own persistent folder, resets the engine around each test and
 * puts the global platform and debug switches back afterwards. Where timing within a frame
 * matters, frameRunning runs the action inside a behaviour's update, so that a test can compare
 * the state during the frame with the state after it.
 */
#include "core/engine_tools.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>

#include <unistd.h>

#include <gmock/gmock.h>

#include "core/config.h"
#include "core/platform.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/memory_stats.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/preferences.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "log_capture.h"

namespace orn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using T = OrnEngineTools;
namespace fs = std::filesystem;

// Runs `onUpdate` in its update, so a test can act in the middle of a frame.
class FrameProbe : public engine::Behaviour {
public:
    std::function<void()> onUpdate;
    void update() override {
        // An empty std::function would throw when called, and the callback is empty again after
        // its single run.
        if (onUpdate) onUpdate();
    }
};

class EngineToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Removing the folder
        // first drops what an earlier process with the same id may have left behind.
        folder = fs::temp_directory_path() / ("orn-tools-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        restart();
    }
    void TearDown() override {
        // These switches are global and some tests change them. Restoring them here also covers a
        // test that leaves its body early through a failed ASSERT.
        OrnPlatform::targetPlatform = OrnPlatform::PlatformName::Window;
        OrnPlatform::isEditorMode = false;
        OrnConfig::isDebug = true;
        engine.reset();
        fs::remove_all(folder);
    }
    // A fresh engine on the same persistent folder: what the next run of the program sees.
    void restart() {
        engine.reset();
        // Assigned after the reset, so that a reset which restores default settings cannot undo
        // it.
        engine::Application::settings().persistentDataPath = folder.string();
    }
    // Runs one frame in which `during` runs from a behaviour's update.
    void frameRunning(std::function<void()> during) {
        auto probe = engine::SceneObject::create("probe")->addComponent<FrameProbe>();
        probe->onUpdate = [&] {
            during();
            // The probe stays in the scene, while its callback refers to locals of this function;
            // emptying it keeps a later frame from calling it. This comes last because it discards
            // the callable that is still running.
            probe->onUpdate = nullptr;
        };
        engine.step(0.02f);
    }

    engine::Engine& engine = engine::Engine::instance();
    fs::path folder;
    test::LogCapture log;
};

TEST_F(EngineToolsTest, NamedClonesCarryExactlyTheName) {
    auto source = T::createSceneObject("Source", false);
    auto hero = T::instantiate(source, "Hero");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->name(), "Hero");
    EXPECT_EQ(source->name(), "Source");
    auto placed =
        std::dynamic_pointer_cast<engine::SceneObject>(T::instantiate(source, "Hero", {1, 2, 3}, {1, 0, 0, 0}));
    EXPECT_EQ(placed->name(), "Hero");
    EXPECT_EQ(placed->transform().position(), glm::vec3(1, 2, 3));
    // Without a name the clone carries the "(Clone)" suffix, which the named forms above must
    // replace rather than extend.
    EXPECT_EQ(T::instantiate(source)->name(), "Source(Clone)");
    EXPECT_EQ(T::instantiate(nullptr, "Hero"), nullptr);
    // The source pointer stays non-null after this, so instantiate has to notice a destroyed
    // object as well as a null one.
    engine::destroyImmediate(source);
    EXPECT_EQ(T::instantiate(source, "Hero"), nullptr);
}

TEST_F(EngineToolsTest, ImmediateDeletionWaitsForTheEndOfTheFrameOnIosOnly) {
    for (auto platform :
         {OrnPlatform::PlatformName::Window, OrnPlatform::PlatformName::Android, OrnPlatform::PlatformName::Ios}) {
        OrnPlatform::targetPlatform = platform;
        auto victim = T::createSceneObject("victim", false);
        // Starts as true, so on Window and Android a frame that never ran the callback would fail
        // the check below.
        bool aliveInFrame = true;
        frameRunning([&] {
            T::deleteObjImmediate(victim);
            aliveInFrame = engine::Object::exists(victim);
        });
        EXPECT_EQ(aliveInFrame, platform == OrnPlatform::PlatformName::Ios) << static_cast<int>(platform);
        EXPECT_FALSE(engine::Object::exists(victim)) << "gone once the frame ends";
    }
    T::deleteObjImmediate(nullptr);
    T::deleteObject(nullptr);
}

TEST_F(EngineToolsTest, TheSoleComponentReplacesTheOldOneAtTheEndOfTheFrame) {
    auto holder = T::createSceneObject("holder", false);
    auto first = T::addComponent(holder, "MeshFilter");
    ASSERT_TRUE(first);
    std::shared_ptr<engine::Component> second;
    std::size_t duringFrame = 0;
    frameRunning([&] {
        second = T::addOnlyComponent(holder, "MeshFilter");
        // The holder has no children, yet two filters are expected, so the search includes the
        // object it starts from.
        duringFrame = T::getComponentsInChild(holder, "MeshFilter", true).size();
    });
    EXPECT_EQ(duringFrame, 2u) << "both exist until the frame ends";
    EXPECT_FALSE(engine::Object::exists(first));
    EXPECT_EQ(holder->getComponent("MeshFilter"), second);
    EXPECT_EQ(T::addComponent(nullptr, "MeshFilter"), nullptr);
    EXPECT_EQ(T::addComponent(holder, "Nothing"), nullptr);
}

TEST_F(EngineToolsTest, PreferenceStringsAreEscapedAndSurviveARestart) {
    // The text holds what escaping can get wrong: spaces, bytes above 127, a literal percent sign
    // and a literal plus.
    const std::string text = "two words \xE4\xB8\xAD\xE6\x96\x87 \xC3\xBC 100% a+b";
    EXPECT_EQ(T::getDataStr("never"), "");
    EXPECT_EQ(T::getDataInt("never"), 0);
    EXPECT_EQ(T::getDataFloat("never"), 0.0f);
    T::setDataStr("text", text);
    T::setDataInt("level", 12);
    T::setDataFloat("volume", 0.75f);
    // Reading through the engine's own preferences goes around the unescaping and shows the stored
    // form.
    EXPECT_EQ(engine::Preferences::getString("text").find(' '), std::string::npos) << "stored escaped";
    T::saveData();
    restart();
    EXPECT_TRUE(T::hasData("text"));
    EXPECT_EQ(T::getDataStr("text"), text);
    EXPECT_EQ(T::getDataInt("level"), 12);
    EXPECT_EQ(T::getDataFloat("volume"), 0.75f);
    // A plus reads back as a space and %21 as an exclamation mark, giving "a b!". A literal plus
    // therefore has to be escaped on writing, or the round trip above would lose it.
    engine::Preferences::setString("raw", "a+b%21");
    EXPECT_EQ(T::getDataStr("raw"), "a b!") << "strings written by other means are read unescaped too";
}

TEST_F(EngineToolsTest, CombineEntriesCollectBetweenBeginAndEnd) {
    T::beginCombineMesh();
    EXPECT_THAT(T::endCombineMesh(), IsEmpty());
    auto mesh = engine::Mesh::create("m");
    auto at = T::createSceneObject("at", false);
    // Moved off the origin, so that an entry holding the identity matrix would not pass the
    // comparison.
    at->transform().setPosition({5, 0, 0});
    T::beginCombineMesh();
    T::addCombineMesh(mesh, at->transformPtr());
    T::addCombineMesh(mesh, nullptr);
    EXPECT_TRUE(log.contains("no transform"));
    T::addCombineMesh(mesh, at->transformPtr());
    auto entries = T::endCombineMesh();
    // Three calls were made, but the one with a null transform only logs and adds nothing.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->mesh, mesh);
    EXPECT_EQ(entries[0]->transform, at->transform().localToWorldMatrix());
    EXPECT_THAT(T::endCombineMesh(), IsEmpty()) << "end empties the list";
    // Added with no begin before it, which leaves an entry for the next begin to drop.
    T::addCombineMesh(mesh, at->transformPtr());
    T::beginCombineMesh();
    EXPECT_THAT(T::endCombineMesh(), IsEmpty()) << "begin empties it too";
}

TEST_F(EngineToolsTest, RandomNumbersKeepTheirRanges) {
    // Equal bounds return that bound, even though the upper bound of randomInt is otherwise
    // excluded.
    EXPECT_EQ(T::randomInt(7, 7), 7);
    EXPECT_EQ(T::randomFloat(2.5f, 2.5f), 2.5f);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        // With bounds 0 and 3 the possible results are 0, 1 and 2; randomFloat below may return
        // either of its bounds.
        const int n = T::randomInt(0, 3);
        ASSERT_TRUE(n >= 0 && n < 3) << n;
        sawMin = sawMin || n == 0;
        const float f = T::randomFloat(0, 1);
        ASSERT_TRUE(f >= 0 && f <= 1) << f;
    }
    EXPECT_TRUE(sawMin);
}

TEST_F(EngineToolsTest, PathLookUpsAndTheDebugMessage) {
    auto root = T::createSceneObject("Root", false);
    auto child = T::createSceneObject("Child", false);
    auto leaf = T::createSceneObject("Leaf", false);
    T::setTransformParent(child->transformPtr(), root->transformPtr());
    T::setTransformParent(leaf->transformPtr(), child->transformPtr());
    auto filter = T::addComponent(leaf, "MeshFilter");
    // Paths start below the given object, so Root itself is not part of "Child/Leaf".
    EXPECT_EQ(T::getTransform(root, "Child/Leaf"), leaf->transformPtr());
    EXPECT_EQ(T::getObject(root->transformPtr(), "Child/Leaf"), leaf);
    EXPECT_EQ(T::getComponent(root, "Child/Leaf", "MeshFilter"), filter);
    EXPECT_EQ(T::getComponent<engine::MeshFilter>(root, "Child/Leaf"), filter);
    EXPECT_EQ(T::getComponent(root->transformPtr(), "Child/Leaf", "MeshFilter"), filter);

    EXPECT_EQ(T::getComponent(root, "Child/Nope", "MeshFilter"), nullptr);
    // This has to be checked before the transform form runs, because that one puts the message
    // into the same capture.
    EXPECT_FALSE(log.contains("无法找到节点")) << "the scene-object form is silent";
    EXPECT_EQ(T::getComponent(root->transformPtr(), "Child/Nope", "MeshFilter"), nullptr);
    EXPECT_TRUE(log.contains("在 Root 中无法找到节点:Child/Nope"));
    OrnConfig::isDebug = false;
    // The message from the look-up above is still captured and would match again without this
    // reset.
    log.reset();
    T::getComponent(root->transformPtr(), "Child/Nope", "MeshFilter");
    EXPECT_FALSE(log.contains("无法找到节点"));

    T::clearTransformParent(leaf->transformPtr());
    EXPECT_EQ(leaf->transform().parent(), nullptr);
    // Position and scale are first moved off their defaults, so that the reset has something
    // visible to undo.
    leaf->transform().setLocalPosition({1, 2, 3});
    leaf->transform().setLocalScale({2, 2, 2});
    T::toInitTransform(leaf->transformPtr());
    EXPECT_EQ(leaf->transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(leaf->transform().localScale(), glm::vec3(1));

    // No frame is stepped before the checks, so the child has to be gone as soon as the call
    // returns.
    T::deleteChildObjects(root);
    EXPECT_FALSE(engine::Object::exists(child));
    EXPECT_TRUE(engine::Object::exists(root));
}

TEST_F(EngineToolsTest, SearchesRenderersAndLayers) {
    auto root = T::createSceneObject("Root", false);
    auto hidden = T::createSceneObject("Hidden", false);
    T::setTransformParent(hidden->transformPtr(), root->transformPtr());
    T::addComponent(root, "MeshRenderer");
    auto hiddenRenderer = T::addComponent(hidden, "MeshRenderer");
    hidden->setActive(false);
    EXPECT_EQ(T::getRenderers(root).size(), 2u) << "inactive renderers count";
    // Asking for the base type finds the derived MeshRenderer, and false leaves out the one on the
    // inactive object.
    EXPECT_EQ(T::getComponentsInChild(root->transformPtr(), "Renderer", false).size(), 1u);
    // The object searched is itself inactive, so its own renderer is not found either.
    EXPECT_EQ(T::getComponentInChild(hidden, "Renderer"), nullptr);
    EXPECT_EQ(T::findComponents("MeshRenderer").size(), 1u);
    EXPECT_EQ(T::findComponent("MeshRenderer"), root->getComponent("MeshRenderer"));
    EXPECT_EQ(T::findSceneObject("Root"), root);
    EXPECT_EQ(T::findSceneObject("Hidden"), nullptr);

    T::setLayer(root, 8);
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(hidden->layer(), 0) << "children keep their layer";
    T::setFogEnabled(true);
    EXPECT_TRUE(engine::RenderSettings::fog());
    // The tolerance lies somewhere between the two probes: 1e-6 still counts as zero, 1e-4 no
    // longer does.
    EXPECT_TRUE(T::isVector3Zero({1e-6f, 0, 0}));
    EXPECT_FALSE(T::isVector3Zero({1e-4f, 0, 0}));
}

TEST_F(EngineToolsTest, AnimationClipsAndSpeeds) {
    auto holder = T::createSceneObject("holder", false);
    auto animation = holder->addComponent<engine::Animation>();
    auto walk = engine::AnimationClip::create("walk"), swing = engine::AnimationClip::create("swing");
    animation->addClip(walk, "walk");
    // The clip is named "swing" but added as "attack"; the look-ups below go by the name it was
    // added under.
    animation->addClip(swing, "attack");
    T::scaleAnimation(animation, 1.5f);
    EXPECT_EQ(animation->state("walk")->speed(), 1.5f);
    EXPECT_EQ(animation->state("attack")->speed(), 1.5f);
    EXPECT_EQ(T::getAnimationClip(animation, "attack"), swing);
    EXPECT_EQ(T::getAnimationClip(animation, "jump"), nullptr);

    auto animator = holder->addComponent<engine::Animator>();
    auto base = engine::RuntimeAnimatorController::create("base", {walk});
    animator->setRuntimeAnimatorController(base);
    EXPECT_EQ(T::getAnimationClip(animator, "walk"), nullptr) << "no override controller, no clip";
    auto overrides = engine::AnimatorOverrideController::create(base);
    // The override is keyed by the clip it replaces, so asking for "walk" must then return swing.
    overrides->setClip("walk", swing);
    animator->setRuntimeAnimatorController(overrides);
    EXPECT_EQ(T::getAnimationClip(animator, "walk"), swing);
    // The null pointer is typed, so that the Animator form of the look-up is the one called.
    EXPECT_EQ(T::getAnimationClip(std::shared_ptr<engine::Animator>(), "walk"), nullptr);
}

TEST_F(EngineToolsTest, NavMeshSamplingAndItsCollider) {
    // One triangle in the plane y = 0, in area 2. The point (2, 0, 2) lies inside it, since 2 + 2
    // is below 10. From (2, 1, 2) it is 1 away and within the range of 1.5; from (2, 3, 2) it is 3
    // away, so the input comes back unchanged.
    engine::NavMesh::addTriangles({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}, {0, 1, 2}, 2);
    EXPECT_NEAR(glm::distance(T::sampleNavMeshPosition({2, 1, 2}, 1.5f, -1), glm::vec3(2, 0, 2)), 0.0f, 1e-5f)
        << "inside the range";
    EXPECT_EQ(T::sampleNavMeshPosition({2, 3, 2}, 1.5f, -1), glm::vec3(2, 3, 2)) << "outside: the position itself";
    // The mask has only bit 1 set and the triangle is in area 2, so it misses although the
    // distance fits. The -1 used above has all bits set.
    EXPECT_EQ(T::sampleNavMeshPosition({2, 1, 2}, 1.5f, 1 << 1), glm::vec3(2, 1, 2)) << "another area";

    auto collider = T::navMeshToMeshCollider();
    ASSERT_TRUE(collider);
    EXPECT_EQ(collider->name(), "navMesh");
    auto mesh = collider->sharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(collider->sceneObject().getComponent<engine::MeshFilter>()->sharedMesh(), mesh);
    EXPECT_EQ(mesh->vertices().size(), 3u);
    EXPECT_THAT(mesh->triangles(0), ElementsAre(0, 1, 2));
}

TEST_F(EngineToolsTest, ShadersAreFoundAgainInTheEditorOnly) {
    // Two shaders share the name "Std". The material starts with the older one, so a look-up by
    // name that picks the newer one shows as a changed pointer.
    auto old = engine::Shader::create("Std");
    auto material = engine::Material::create("m", old);
    auto renderer =
        std::static_pointer_cast<engine::Renderer>(T::addComponent(T::createSceneObject(false), "MeshRenderer"));
    // The null entry makes sure that reimportShader copes with an empty material slot.
    renderer->setSharedMaterials({material, nullptr});
    auto fresh = engine::Shader::create("Std");
    T::reimportShader();
    EXPECT_EQ(material->shader(), old);
    OrnPlatform::isEditorMode = true;
    T::reimportShader();
    EXPECT_EQ(material->shader(), fresh);
}

TEST_F(EngineToolsTest, MemoryFiguresFollowTheHeap) {
    const uint32_t before = T::getTotalAllocatedMemory();
    constexpr std::size_t size = 64u << 20;
    auto* block = static_cast<char*>(std::malloc(size));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, size);  // resident, for allocators that only the process figures show
    // Half of the 64 MiB block is enough, which leaves 32 MiB of slack for other memory being
    // released between the readings.
    EXPECT_GE(T::getTotalAllocatedMemory(), before + size / 2);
    EXPECT_GE(T::getTotalReservedMemory(), before + size / 2);
    const auto figures = engine::MemoryStats::current();  // one reading: each call reads the heap anew
    EXPECT_GE(figures.reserved, figures.allocated);
    EXPECT_EQ(figures.unusedReserved, figures.reserved - figures.allocated);
    std::free(block);
    // The constant is 1024 * 1024, the number of bytes in a mebibyte, whatever its name suggests.
    EXPECT_EQ(T::KBSIZE, 1048576.0f);
}

TEST_F(EngineToolsTest, TheTimeStringCountsLocalTicksSinceYearOne) {
    const std::string ticks = T::getSystemTimeString();
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.find_first_not_of("0123456789"), std::string::npos);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A tick is 100 nanoseconds, so dividing by 10000000 gives seconds. 62135596800 is the number
    // of seconds from the start of year one to the Unix epoch, and tm_gmtoff takes the local
    // offset out again. In a zone one hour ahead, the epoch itself would give 62135600400 seconds,
    // and subtracting 62135596800 and 3600 leaves 0.
    const long long seconds = std::stoll(ticks) / 10000000 - 62135596800LL - local.tm_gmtoff;
    // The two clocks are read one after the other, so a few seconds of difference are allowed.
    EXPECT_NEAR(static_cast<double>(seconds), static_cast<double>(now), 5.0);
}

}  // namespace
}  // namespace orn
