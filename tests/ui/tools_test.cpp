/*
 * Checks the UITools helpers that measure the screen, list what lies below an object and add
 * children. The tests with objects build a small tree under the panel that UITest sets up, then
 * compare what the helper returns. The safe screen size is kept after the first query, so reset()
 * has to come before another cutout is tried.
 */
#include <vector>

#include "ui/ui_sprite.h"
#include "ui/ui_tools.h"
#include "ui_fixture.h"

namespace orn::ui::testing {
namespace {

TEST_F(UITest, EffectScaleRatioFollowsTheScreenShape) {
    struct Case {
        int width, height;
        float ratio;
    };
    // Above an aspect of 2 the ratio is half the aspect (2340 / 1080 / 2 = 1.0833); the other two
    // cases are aspect * 640 / 1136. The last one pins the boundary: exactly 2.0 still gives
    // 1.1268, not 1.
    const Case cases[] = {{2340, 1080, 1.0833f}, {1920, 1080, 1.0016f}, {2000, 1000, 2.0f * 640 / 1136}};
    for (const Case& c : cases) {
        engine::Screen::setResolution(c.width, c.height, false);
        EXPECT_NEAR(UITools::GetEffectScreenScaleRatio(), c.ratio, 1e-3) << c.width << "x" << c.height;
    }
}

TEST_F(UITest, TheSafeScreenSizeComesFromTheCutoutOnceElseFromTheScreen) {
    engine::Screen::setResolution(2340, 1080, false);
    int asked = 0;
    UITools::cutoutRect = [&] {
        ++asked;
        return std::vector<int32_t>{0, 0, 2200, 1080, 2340, 1080};
    };
    EXPECT_EQ(UITools::screenSizeSafe(), glm::vec2(2200, 1080));
    EXPECT_EQ(UITools::screenSizeSafe(), glm::vec2(2200, 1080));
    EXPECT_EQ(asked, 1);

    UITools::reset();
    UITools::cutoutRect = [] { return std::vector<int32_t>{0, 0, 0, 0, 0, 0}; };  // no cutout
    EXPECT_EQ(UITools::screenSizeSafe(), glm::vec2(2340, 1080));

    UITools::reset();
    // Four numbers instead of six throw, whereas the six zeros above fall back to the screen size.
    UITools::cutoutRect = [] { return std::vector<int32_t>{0, 0, 2200, 1080}; };
    EXPECT_THROW(UITools::screenSizeSafe(), std::runtime_error);
}

TEST_F(UITest, ChildListingsWalkDepthFirstWithTheObjectFirst) {
    auto top = child(*panelObject, "top");
    auto first = child(*top, "first");
    // A breadth-first walk would list this one after "second".
    child(*first, "grandchild");
    child(*top, "second");
    std::vector<std::string> names;
    for (const auto& o : UITools::GetChildByParent(top.get())) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"top", "first", "grandchild", "second"}));
    EXPECT_TRUE(UITools::GetChildByParent(nullptr).empty());
}

TEST_F(UITest, AtlasListingsNameEachAtlasOnceBelowTheObject) {
    auto a = std::make_shared<UIAtlas>("A", 64, 64), b = std::make_shared<UIAtlas>("B", 64, 64);
    auto sprite = [&](engine::SceneObject& parent, const char* name, std::shared_ptr<UIAtlas> atlas, const char* pic) {
        auto s = child(parent, name)->addComponent<UISprite>();
        s->atlas = atlas;
        s->spriteName = pic;
    };
    auto group = child(*panelObject, "group");
    group->addComponent<UISprite>()->atlas = b;  // the object itself is not examined
    sprite(*group, "x", a, "one");
    sprite(*group, "y", a, "two");
    // Repeats the picture "one", which the listing must name once, in first-seen order.
    sprite(*group, "z", a, "one");
    EXPECT_EQ(UITools::GetAtlasNumByParent(group.get()), std::vector<std::string>{"A"});
    auto pictures = UITools::GetPictures(group.get());
    EXPECT_EQ(pictures["A"], (std::vector<std::string>{"one", "two"}));
}

TEST_F(UITest, AddChildMakesAChildOnTheParentsLayer) {
    // Set before AddChild, because the new child takes the layer its parent has at that moment.
    panelObject->setLayer(5);
    auto made = UITools::AddChild(*panelObject);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &panelObject->transform());
    EXPECT_EQ(made->layer(), 5);
    EXPECT_EQ(made->transform().localScale(), glm::vec3(1));
}

}  // namespace
}  // namespace orn::ui::testing
