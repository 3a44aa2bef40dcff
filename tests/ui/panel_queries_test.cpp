/*
 * Checks what panels and widgets answer when asked about clipping, constraints, lookup through the
 * hierarchy, depth, order and changes. The shared fixture clips its panel to a 200 x 100 region
 * moved 10 to the right, and the numbers in the first test follow from those edges. The update
 * queries in the last test remember state: they report a change once and then return false, so the
 * order of those calls matters.
 */
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"
#include "ui_fixture.h"

namespace orn::ui::testing {
namespace {

class PanelQueryTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        panel->clipping = Clipping::SoftClip;
        panel->setBaseClipRegion({0, 0, 200, 100});
        panel->setClipOffset({10, 0});  // the region spans x -90..110, y -50..50
    }
};

TEST_F(PanelQueryTest, VisibilityAndConstraintFollowTheRegion) {
    EXPECT_EQ(panel->finalClipRegion(), glm::vec4(10, 0, 200, 100));
    EXPECT_EQ(panel->GetViewSize(), glm::vec2(200, 100));
    // Each offset is the smallest shift that brings the rectangle inside. Left edge -120 against
    // -90 gives +30; right edge 130 against 110 and top 70 against 50 give -20 each. The 400-wide
    // one cannot fit, so its centre 0 moves to the region's centre 10.
    const struct {
        glm::vec2 min, max;
        glm::vec3 offset;
    } rects[] = {
        {{-50, -20}, {50, 20}, {0, 0, 0}},     // inside
        {{-120, -20}, {-80, 20}, {30, 0, 0}},  // past the left edge
        {{60, 30}, {130, 70}, {-20, -20, 0}},  // past the top right corner
        {{-200, -10}, {200, 10}, {10, 0, 0}},  // wider than the region: centred
    };
    for (const auto& r : rects) EXPECT_EQ(panel->CalculateConstrainOffset(r.min, r.max), r.offset) << r.min.x;
    // IsVisible takes world points, so the panel-local numbers are converted first.
    auto world = [&](float x, float y) { return panel->transform().transformPoint({x, y, 0}); };
    EXPECT_TRUE(panel->IsVisible(world(100, 40)));
    EXPECT_FALSE(panel->IsVisible(world(-100, 0)));
    EXPECT_TRUE(panel->IsVisible(world(-150, -10), world(-150, 10), world(-80, 10), world(-80, -10)));  // touches it
    // This quad ends at x = -95, 5 short of the left edge at -90; the one before reached -80 and
    // overlapped it.
    EXPECT_FALSE(panel->IsVisible(world(-150, -10), world(-150, 10), world(-95, 10), world(-95, -10)));

    auto group = child(*panelObject, "group");
    auto w = widget<UIWidget>("w", group.get());
    w->SetDimensions(40, 20);
    w->transform().setLocalPosition({-100, 0, 0});  // -120..-80
    // The group is what moves, but the bounds come from the widget below it: -120 must reach -90,
    // so the group shifts by 30.
    EXPECT_TRUE(panel->ConstrainTargetToBounds(group->transform()));
    EXPECT_EQ(w->CalculateBounds(&panel->transform()).min(), glm::vec3(-90, -10, 0));
    EXPECT_FALSE(panel->ConstrainTargetToBounds(group->transform()));  // already inside
}

TEST_F(PanelQueryTest, PanelsAreFoundMadeAndCounted) {
    auto inner = child(*panelObject, "inner");
    auto innerPanel = inner->addComponent<UIPanel>();
    innerPanel->depth = 4;
    innerPanel->clipping = Clipping::None;  // only the outer panel clips
    auto w = widget<UIWidget>("w", inner.get());
    EXPECT_EQ(UIPanel::Find(&w->transform()), innerPanel.get());
    EXPECT_EQ(innerPanel->parentPanel(), panel.get());
    // The count includes clipping panels further up, so a panel that does not clip still reports
    // its parent's clipping.
    EXPECT_EQ(innerPanel->clipCount(), 1);
    // True for the outer panel as well, although the widget's nearest panel is innerPanel.
    EXPECT_TRUE(panel->Affects(*w));
    // One above the highest depth in use, here 4.
    EXPECT_EQ(UIPanel::nextUnusedDepth(), 5);
    EXPECT_LT(UIPanel::CompareFunc(panel.get(), innerPanel.get()), 0);

    auto loose = engine::SceneObject::create("loose");
    auto looseChild = child(*loose, "child");
    EXPECT_EQ(UIPanel::Find(&looseChild->transform()), nullptr);
    // With the second argument true, a failed search creates a panel. It goes on the topmost
    // object of the tree, not on the one asked about, and that object takes the given layer.
    UIPanel* made = UIPanel::Find(&looseChild->transform(), true, 5);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->sceneObject(), loose.get());
    EXPECT_EQ(loose->layer(), 5);
    auto orphan = child(*looseChild, "orphan")->addComponent<UIWidget>();
    EXPECT_EQ(orphan->CreatePanel(), made);
}

TEST_F(PanelQueryTest, WidgetsReportTheirChangesAndOrder) {
    auto a = widget<UIWidget>("a");
    auto b = widget<UIWidget>("b");
    b->setDepth(2);
    EXPECT_LT(UIWidget::PanelCompareFunc(a.get(), b.get()), 0);
    EXPECT_GT(UIWidget::FullCompareFunc(b.get(), a.get()), 0);
    // The first call has no earlier state to compare with, so it reports a change; the second sees
    // the same transform and does not.
    EXPECT_TRUE(a->UpdateTransform());
    EXPECT_FALSE(a->UpdateTransform());
    a->transform().setLocalPosition({3, 0, 0});
    EXPECT_TRUE(a->UpdateTransform());
    EXPECT_TRUE(a->UpdateVisibility(true, true));
    EXPECT_FALSE(a->UpdateVisibility(true, true));
    // Changing just one of the two flags is enough to count as a change.
    EXPECT_TRUE(a->UpdateVisibility(true, false));
    auto t = widget<UITexture>("t");
    // Negative border sizes are raised to zero, so -2 comes back as 0.
    t->setBorder({4, -2, 4, 4});
    EXPECT_EQ(t->border(), glm::vec4(4, 0, 4, 4));
    a->setBorder({4, 4, 4, 4});
    EXPECT_EQ(a->border(), glm::vec4(0));  // a bare widget has none
}

}  // namespace
}  // namespace orn::ui::testing
