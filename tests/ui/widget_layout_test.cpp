/*
 * Checks where widgets end up and how a panel draws them: root scaling, pivots, anchors, alpha,
 * depth, batching and clipping. Each test hangs widgets below the UITest panel, changes one input
 * and reads back sizes, corners or draw calls. Sizes are in virtual pixels, which equal screen
 * pixels only while the screen is 720 high. Anchors are applied at once when set, but after a
 * change of the screen or of the anchor's target the tests run a step before reading the size.
 */
#include <vector>

#include "engine/render/material.h"
#include "ui/ui_draw_call.h"
#include "ui/ui_layout.h"
#include "ui/ui_sprite.h"
#include "ui/ui_tools.h"
#include "ui_fixture.h"

namespace orn::ui::testing {
namespace {

TEST_F(UITest, TheRootMakesOneUnitOneVirtualPixelCentredOnTheScreen) {
    auto w = widget<UIWidget>("box");
    w->SetDimensions(200, 100);
    EXPECT_NEAR(onScreen(*w).x, 640, 0.01);
    EXPECT_NEAR(onScreen(*w).y, 360, 0.01);
    EXPECT_NEAR(onScreen(*w, {100, 50, 0}).x, 740, 0.01);
    EXPECT_NEAR(uiRoot->pixelSizeAdjustment(), 1, 1e-6);
    engine::Screen::setResolution(2560, 1440, false);  // the virtual screen stays 720 high
    // The adjustment is virtual height over screen height, 720 / 1440 = 0.5, so the 100 units
    // below cover 200 screen pixels from the new centre at 1280.
    EXPECT_NEAR(uiRoot->pixelSizeAdjustment(), 0.5, 1e-6);
    EXPECT_NEAR(onScreen(*w, {100, 50, 0}).x, 1280 + 200, 0.01);
}

struct PivotCase {
    Pivot pivot;
    glm::vec4 dimensions;  // left, bottom, right, top for a 200 x 100 widget
};

class PivotTest : public UITest, public ::testing::WithParamInterface<PivotCase> {};

TEST_P(PivotTest, CornersFollowThePivot) {
    auto w = widget<UIWidget>("box");
    w->SetDimensions(200, 100);
    // Setting the raw pivot leaves the transform alone and shifts the rectangle around it: TopLeft
    // puts the origin at the top left corner, so x runs from 0 to 200 and y from -100 to 0.
    w->setRawPivot(GetParam().pivot);
    EXPECT_EQ(w->drawingDimensions(), GetParam().dimensions);
    const auto corners = w->localCorners();
    // Corner 0 is the bottom left and corner 2 the top right, diagonal opposites, so these two fix
    // the whole rectangle.
    EXPECT_EQ(corners[0], glm::vec3(GetParam().dimensions.x, GetParam().dimensions.y, 0));
    EXPECT_EQ(corners[2], glm::vec3(GetParam().dimensions.z, GetParam().dimensions.w, 0));
}

INSTANTIATE_TEST_SUITE_P(
    NinePoints, PivotTest,
    ::testing::Values(PivotCase{Pivot::TopLeft, {0, -100, 200, 0}}, PivotCase{Pivot::Top, {-100, -100, 100, 0}},
                      PivotCase{Pivot::TopRight, {-200, -100, 0, 0}}, PivotCase{Pivot::Left, {0, -50, 200, 50}},
                      PivotCase{Pivot::Center, {-100, -50, 100, 50}}, PivotCase{Pivot::Right, {-200, -50, 0, 50}},
                      PivotCase{Pivot::BottomLeft, {0, 0, 200, 100}}, PivotCase{Pivot::Bottom, {-100, 0, 100, 100}},
                      PivotCase{Pivot::BottomRight, {-200, 0, 0, 100}}));

TEST_F(UITest, ChangingThePivotKeepsTheCornersWhereTheyAre) {
    auto w = widget<UIWidget>("box");
    w->SetDimensions(200, 100);
    const auto before = w->worldCorners();
    // Unlike setRawPivot, this has to move the transform too: the local corners now start at (0,
    // 0), so the origin must go to the old bottom left corner for the world corners to stay put.
    w->setPivot(Pivot::BottomLeft);
    const auto after = w->worldCorners();
    // The distance is in world units, where a virtual pixel is 1/360 (the camera shows 2 units
    // over 720 pixels), so the tolerance is far below a pixel.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(glm::distance(before[i], after[i]), 0, 1e-5);
}

TEST_F(UITest, AnchorsToTheCameraFollowAResizedScreenAndTheSafeArea) {
    auto bar = widget<UIWidget>("bar");
    bar->SetAnchor(cameraObject->transformPtr(), 10, 20, -10, -20);  // the screen less margins
    EXPECT_EQ(bar->width(), 1280 - 20);
    EXPECT_EQ(bar->height(), 720 - 40);
    engine::Screen::setResolution(1440, 720, false);  // wider: the virtual screen widens
    step();
    EXPECT_EQ(bar->width(), 1440 - 20);

    // A phone with a cutout: 2200 of its 2340 pixels are safe.
    UITools::cutoutRect = [] { return std::vector<int32_t>{0, 0, 2200, 1080, 2340, 1080}; };
    engine::Screen::setResolution(2340, 1080, false);
    bar->IsSizeSafe = true;
    step();
    const float virtualWidth = 2340.0f * 720 / 1080;
    // The virtual width is 1560; its safe part is 1560 * 2200 / 2340 = 1466.67, less the margins
    // 1446.67. The tolerance of 1 leaves room for a whole-number width.
    EXPECT_NEAR(bar->width(), virtualWidth * 2200 / 2340 - 20, 1.0);
}

TEST_F(UITest, AnchorsToAnotherWidgetUseFractionsAndOffsets) {
    auto frame = widget<UIWidget>("frame");
    frame->SetDimensions(400, 200);
    auto inner = widget<UIWidget>("inner", &frame->sceneObject());
    // The arguments are pairs of fraction and offset for left, bottom, right and top. Here left is
    // 200 and right 390, bottom 10 and top 100, measured from the frame's bottom left corner.
    inner->SetAnchor(frame->sceneObject().transformPtr(), 0.5f, 0, 0, 10, 1, -10, 0.5f, 0);
    EXPECT_EQ(inner->width(), 190);  // from the centre to the right side less 10
    EXPECT_EQ(inner->height(), 90);  // from 10 above the bottom to the middle
    frame->SetDimensions(600, 200);
    step();
    // Left moves to 300 and right to 590; the offset of -10 does not scale with the frame.
    EXPECT_EQ(inner->width(), 290);
}

TEST_F(UITest, FinalAlphaMultipliesDownTheHierarchy) {
    auto outer = widget<UIWidget>("outer");
    auto inner = widget<UIWidget>("inner", &outer->sceneObject());
    panel->setAlpha(0.5f);
    outer->setAlpha(0.5f);
    inner->setAlpha(0.8f);
    // The panel counts as well as the parent widget: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(inner->finalAlpha(), 0.2f);
    outer->setAlpha(0);
    EXPECT_FALSE(inner->isVisible());
}

TEST_F(UITest, DepthNormalisationKeepsOrderAndTies) {
    auto a = widget<UIWidget>("a"), b = widget<UIWidget>("b"), c = widget<UIWidget>("c"), d = widget<UIWidget>("d");
    a->setDepth(5);
    b->setDepth(5);
    c->setDepth(9);
    d->setDepth(-3);
    // One above the highest depth in use, 9. It is read before normalising, which lowers that
    // highest depth to 2.
    EXPECT_EQ(UITools::CalculateNextDepth(*panelObject), 10);
    UITools::NormalizeDepths();
    EXPECT_EQ(std::vector<int>({a->depth(), b->depth(), c->depth(), d->depth()}), std::vector<int>({1, 1, 2, 0}));
}

TEST_F(UITest, APanelDrawsByDepthThenBatchesByMaterial) {
    struct Entry {
        const char* name;
        int depth;
    };
    // Depth orders; among equal depths the texture groups, creation order breaking ties.
    auto atlasA = std::make_shared<UIAtlas>("A", 64, 64), atlasB = std::make_shared<UIAtlas>("B", 64, 64);
    auto make = [&](const char* name, int depth, const std::shared_ptr<UIAtlas>& atlas) {
        auto s = widget<UISprite>(name);
        s->setDepth(depth);
        s->atlas = atlas;
        return s;
    };
    // Made before "a1" at the same depth, yet drawn after it. Creation order alone would alternate
    // the atlases A, B, A, B and need four draw calls instead of two.
    make("b1", 1, atlasB);
    make("a1", 1, atlasA);
    make("a0", 0, atlasA);
    make("b2", 2, atlasB);
    // Uses atlas B in spite of its name, so it ties with "b2" in both depth and texture and only
    // creation order separates them.
    make("a2", 2, atlasB);
    std::vector<std::string> order;
    std::vector<std::string> calls;
    for (const auto& call : panel->drawCalls()) {
        calls.push_back(call->baseMaterial->name());
        for (UIWidget* w : call->widgets) order.push_back(w->sceneObject().name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a0", "a1", "b1", "b2", "a2"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(UITest, ASoftClippingPanelClipsAndFadesAtItsEdges) {
    panel->clipping = Clipping::SoftClip;
    panel->setBaseClipRegion({0, 0, 200, 100});
    panel->clipSoftness = {10, 10};
    auto w = widget<UIWidget>("w");
    w->SetDimensions(400, 50);
    const std::vector<WidgetLayout> screen = layoutOfScreen();
    ASSERT_EQ(screen.size(), 1u);
    ASSERT_TRUE(screen[0].clipRect.has_value());
    // The clip region is centred on the panel, so its left edge is 640 - 200 / 2 = 540. The
    // widget's own screen rectangle below keeps its full width of 400, uncut by the clipping.
    EXPECT_NEAR(screen[0].clipRect->x, 540, 0.01);
    EXPECT_NEAR(screen[0].clipRect->z, 200, 0.01);
    EXPECT_NEAR(screen[0].screenRect.z, 400, 0.01);
    const glm::mat4 toWorld = panel->transform().localToWorldMatrix();
    // clipAlphaAt takes world points, so the panel's virtual pixels are converted first.
    auto world = [&](float x, float y) { return glm::vec3(toWorld * glm::vec4(x, y, 0, 1)); };
    EXPECT_FLOAT_EQ(panel->clipAlphaAt(world(0, 0)), 1);
    // The edge lies at x = 100 and the fade is 10 wide, so 5 inside it gives 5 / 10 = 0.5; the
    // point at 120 is outside.
    EXPECT_NEAR(panel->clipAlphaAt(world(95, 0)), 0.5, 1e-3);
    EXPECT_FLOAT_EQ(panel->clipAlphaAt(world(120, 0)), 0);
}

}  // namespace
}  // namespace orn::ui::testing
