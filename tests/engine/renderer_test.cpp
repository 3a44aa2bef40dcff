/*
 * Tests a renderer's world bounds, its visibility to cameras, its checked settings and what a copy
 * takes along. Bounds are the mesh's box carried through the transforms of the object and its
 * parents, then enclosed in an axis-aligned box. Visibility combines those bounds with a camera's
 * view and layer mask and with the enabled and active flags. The meshes are built from corner
 * points alone, and results are read straight after a change, without stepping a frame.
 */
#include "engine/render/renderer.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/transform.h"
#include "engine_fixture.h"

namespace orn::engine::testing {
namespace {

constexpr float kTolerance = 1e-4f;

void expectNear(const glm::vec3& got, const glm::vec3& want, const std::string& what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], kTolerance) << what << ", axis " << i;
}

class RendererTest : public EngineTest {
protected:
    // A mesh renderer over the box from lo to hi in the object's own space.
    static std::shared_ptr<MeshRenderer> boxRenderer(const glm::vec3& lo, const glm::vec3& hi) {
        auto object = SceneObject::create("box");
        auto mesh = Mesh::create("box");
        std::vector<glm::vec3> corners;
        // The three low bits of i choose the ends on x, y and z: i = 5, binary 101, gives (hi.x,
        // lo.y, hi.z).
        for (int i = 0; i < 8; ++i) corners.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
        mesh->setVertices(corners);
        object->addComponent<MeshFilter>()->setSharedMesh(mesh);
        return object->addComponent<MeshRenderer>();
    }
    // A camera at the origin looking along +z.
    static std::shared_ptr<Camera> camera() { return SceneObject::create("eye")->addComponent<Camera>(); }
};

TEST_F(RendererTest, BoundsAreTheMeshBoxMovedIntoTheWorld) {
    struct Case {
        const char* what;
        // The first three set the object's transform, with angles in degrees; center and size are
        // the expected world box.
        glm::vec3 position, euler, scale, center, size;
    };
    // The mesh box runs from (-1, 0, -2) to (3, 2, 2): centre (1, 1, 0), size (4, 2, 4).
    const Case cases[] = {
        {"in place", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 0}, {4, 2, 4}},
        {"moved", {10, -5, 2}, {0, 0, 0}, {1, 1, 1}, {11, -4, 2}, {4, 2, 4}},
        {"scaled, mirrored on x", {0, 0, 0}, {0, 0, 0}, {-2, 3, 0.5f}, {-2, 3, 0}, {8, 6, 2}},
        {"a quarter turn about z", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {-1, 1, 0}, {2, 4, 4}},
        {"an eighth turn about y",
         {0, 0, 0},
         {0, 45, 0},
         {1, 1, 1},
         {std::sqrt(0.5f), 1, -std::sqrt(0.5f)},
         {4 * std::sqrt(2.0f), 2, 4 * std::sqrt(2.0f)}},
    };
    for (const Case& c : cases) {
        auto renderer = boxRenderer({-1, 0, -2}, {3, 2, 2});
        Transform& t = renderer->transform();
        t.setPosition(c.position);
        t.setEulerAngles(c.euler);
        t.setLocalScale(c.scale);
        Bounds b = renderer->bounds();
        expectNear(b.center, c.center, std::string(c.what) + ": centre");
        expectNear(b.size(), c.size, std::string(c.what) + ": size");
    }
}

TEST_F(RendererTest, BoundsFollowTheParents) {
    auto renderer = boxRenderer({-1, -1, -1}, {1, 1, 1});
    auto parent = SceneObject::create("parent");
    parent->transform().setLocalScale({2, 2, 2});
    parent->transform().setPosition({0, 10, 0});
    // Passing false keeps the local values, so the parent's scale applies in full: the centre
    // lands at 2 * 1 on x and 10 on y, and the size is 2 * 2.
    renderer->transform().setParent(&parent->transform(), false);
    renderer->transform().setLocalPosition({1, 0, 0});
    Bounds b = renderer->bounds();
    expectNear(b.center, {2, 10, 0}, "centre");
    expectNear(b.size(), {4, 4, 4}, "size");
}

TEST_F(RendererTest, WithoutAMeshTheBoundsAreAPointAtThePosition) {
    // Covers two ways to have no geometry: no MeshFilter, and a mesh without vertices. The bounds
    // must then sit at the object and not at the world's origin.
    auto bare = SceneObject::create("bare")->addComponent<MeshRenderer>();
    bare->transform().setPosition({1, 2, 3});
    auto empty = SceneObject::create("empty");
    empty->addComponent<MeshFilter>()->setSharedMesh(Mesh::create("none"));
    auto emptyRenderer = empty->addComponent<MeshRenderer>();
    empty->transform().setPosition({4, 5, 6});
    for (const auto& [renderer, at] :
         {std::pair{bare, glm::vec3(1, 2, 3)}, std::pair{emptyRenderer, glm::vec3(4, 5, 6)}}) {
        Bounds b = renderer->bounds();
        expectNear(b.center, at, "centre");
        expectNear(b.size(), {0, 0, 0}, "size");
    }
}

TEST_F(RendererTest, VisibleWhereTheBoxMeetsTheViewVolume) {
    // Field of view 60 on a 16:9 screen: at distance 10 the view reaches about 5.77 up
    // and 10.26 sideways.
    struct Case {
        const char* what;
        glm::vec3 at;
        bool orthographic, visible;
    };
    // The boxes are 2 wide. At x = 10.8 the box starts at 9.8, inside the 10.26 limit; at 13 it
    // starts at 12, outside even the 11.29 reached at its back face, z = 11. Around the far plane
    // the front faces lie at 999.5 and 1001. An orthographic view does not widen with distance, so
    // y = 6.5 at z = 50 is out, though the perspective view would reach 28.9 there.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, false, true},
        {"behind", {0, 0, -10}, false, false},
        {"past the far plane", {0, 0, 1002}, false, false},
        {"just inside the far plane", {0, 0, 1000.5f}, false, true},
        {"centre outside the side, box over it", {10.8f, 0, 10}, false, true},
        {"wholly beside the view", {13, 0, 10}, false, false},
        {"wholly above the view", {0, 8, 10}, false, false},
        {"inside the box of an orthographic view", {8, 5.5f, 50}, true, true},
        {"beside an orthographic view", {0, 6.5f, 50}, true, false},
    };
    auto eye = camera();
    for (const Case& c : cases) {
        // The cases share one camera, so the projection has to be set in each round.
        eye->orthographic = c.orthographic;
        auto renderer = boxRenderer({-1, -1, -1}, {1, 1, 1});
        renderer->transform().setPosition(c.at);
        EXPECT_EQ(renderer->isVisible(), c.visible) << c.what;
        destroyImmediate(renderer->sceneObjectPtr());
    }
}

TEST_F(RendererTest, HiddenWhenDisabledInactiveCulledOrUnwatched) {
    auto renderer = boxRenderer({-1, -1, -1}, {1, 1, 1});
    renderer->transform().setPosition({0, 0, 10});
    EXPECT_FALSE(renderer->isVisible()) << "no camera";
    auto eye = camera();
    ASSERT_TRUE(renderer->isVisible());
    // Each switch is turned back before the next is tried, so that a hidden result has a single
    // cause.
    renderer->setEnabled(false);
    EXPECT_FALSE(renderer->isVisible()) << "disabled";
    renderer->setEnabled(true);
    renderer->sceneObject().setActive(false);
    EXPECT_FALSE(renderer->isVisible()) << "inactive";
    renderer->sceneObject().setActive(true);
    renderer->sceneObject().setLayer(4);
    eye->cullingMask = ~(1 << 4);
    EXPECT_FALSE(renderer->isVisible()) << "a culled layer";
    // One camera that sees the object is enough. The first still culls layer 4, so disabling the
    // second hides the object again.
    auto second = camera();
    EXPECT_TRUE(renderer->isVisible()) << "a second camera takes the layer";
    second->setEnabled(false);
    EXPECT_FALSE(renderer->isVisible()) << "a disabled camera sees nothing";
}

TEST_F(RendererTest, SettingsRefuseModesThatDoNotExist) {
    auto renderer = SceneObject::create("r")->addComponent<MeshRenderer>();
    EXPECT_THROW(renderer->setShadowCastingMode(static_cast<Renderer::ShadowCastingMode>(4)), std::invalid_argument);
    EXPECT_THROW(renderer->setLightProbeUsage(static_cast<Renderer::LightProbeUsage>(3)), std::invalid_argument);
    renderer->setLightProbeUsage(Renderer::LightProbeUsage::CustomProvided);
    // The refused call has left the mode as it was.
    EXPECT_EQ(renderer->shadowCastingMode(), Renderer::ShadowCastingMode::On);
    EXPECT_EQ(renderer->lightProbeUsage(), Renderer::LightProbeUsage::CustomProvided);
}

TEST_F(RendererTest, SortingLayersRefuseUnknownOnesAndResetWithTheEngine) {
    auto renderer = SceneObject::create("r")->addComponent<MeshRenderer>();
    int front = SortingLayer::add("Front");
    EXPECT_EQ(SortingLayer::add("Front"), front);
    EXPECT_THROW(SortingLayer::add(""), std::invalid_argument);
    renderer->setSortingLayerName("Front");
    EXPECT_EQ(renderer->sortingLayerID(), front);
    // No layer has the id front + 1 here. Refused ids and names leave the renderer on the layer it
    // had.
    EXPECT_THROW(renderer->setSortingLayerID(front + 1), std::invalid_argument);
    EXPECT_THROW(renderer->setSortingLayerName("Back"), std::invalid_argument);
    EXPECT_EQ(renderer->sortingLayerName(), "Front");
    engine.reset();
    // Layers are registered globally, so without a reset to Default alone, names added by one test
    // would still be known in the next.
    ASSERT_EQ(SortingLayer::layers().size(), 1u);
    EXPECT_EQ(SortingLayer::layers()[0].name, "Default");
    EXPECT_FALSE(SortingLayer::idOf("Front"));
}

TEST_F(RendererTest, CopiesKeepTheSettingsButNotTheRunTimeValues) {
    auto renderer = SceneObject::create("r")->addComponent<MeshRenderer>();
    int layer = SortingLayer::add("Props");
    renderer->setSortingLayerID(layer);
    renderer->setShadowCastingMode(Renderer::ShadowCastingMode::ShadowsOnly);
    renderer->setLightmapScaleOffset({2, 2, 0.5f, 0});
    renderer->setAdditionalVertexStreams(Mesh::create("streams"));
    MaterialPropertyBlock block;
    block.setFloat("_Glow", 1);
    renderer->setPropertyBlock(&block);
    auto copy = std::dynamic_pointer_cast<MeshRenderer>(SceneObject::create("c")->addCopyOf(*renderer));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->sortingLayerID(), layer);
    EXPECT_EQ(copy->shadowCastingMode(), Renderer::ShadowCastingMode::ShadowsOnly);
    EXPECT_EQ(copy->lightmapScaleOffset(), glm::vec4(2, 2, 0.5f, 0));
    // The property block and the vertex streams belong to the one renderer they were set on,
    // unlike the settings above, so a copy starts without them.
    EXPECT_FALSE(copy->hasPropertyBlock());
    EXPECT_FALSE(copy->additionalVertexStreams());
}

}  // namespace
}  // namespace orn::engine::testing
