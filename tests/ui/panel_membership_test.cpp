/*
 * Checks which panel draws a widget when membership is changed by hand, when a panel is destroyed,
 * or when the global panel list is replaced. Tests build a small tree under the fixture's root and
 * compare lists of object names taken from panels or from the screen layout, so objects that must
 * be told apart need different names. The order in these lists counts too: widgets and panels are
 * both expected from lowest to highest depth. The last test instead logs the clip region at each
 * callback.
 */
#include <string>
#include <vector>

#include "ui/ui_layout.h"
#include "ui_fixture.h"

namespace orn::ui::testing {
namespace {

class PanelMembershipTest : public UITest {
protected:
    static std::vector<std::string> names(const std::vector<UIWidget*>& widgets) {
        std::vector<std::string> out;
        for (const UIWidget* w : widgets) out.push_back(w->sceneObject().name());
        return out;
    }
    static std::vector<std::string> names(const std::vector<UIPanel*>& panels) {
        std::vector<std::string> out;
        for (const UIPanel* p : panels) out.push_back(p->sceneObject().name());
        return out;
    }
};

TEST_F(PanelMembershipTest, AddedAndRemovedWidgetsJoinAndLeaveTheDrawListOverTheHierarchy) {
    auto otherObject = child(*root, "Other");
    auto other = otherObject->addComponent<UIPanel>();
    auto a = widget<UIWidget>("a");
    auto b = widget<UIWidget>("b");
    auto c = widget<UIWidget>("c", otherObject.get());
    // Distinct depths fix the order of the names in every later comparison.
    a->setDepth(1), b->setDepth(2), c->setDepth(3);
    ASSERT_EQ(names(panel->widgets()), (std::vector<std::string>{"a", "b"}));

    panel->AddWidget(*c);  // drawn by the first panel although it sits below the other
    EXPECT_EQ(names(panel->widgets()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(names(other->widgets()).empty());
    EXPECT_EQ(c->panel(), panel.get());
    EXPECT_EQ(c->drawCall(), panel->FindDrawCall(*c));

    b->RemoveFromPanel();
    EXPECT_EQ(names(panel->widgets()), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(b->panel(), nullptr);
    EXPECT_FALSE(b->isVisible());
    other->RemoveWidget(*a);  // not the other panel's: nothing changes
    EXPECT_EQ(a->panel(), panel.get());

    other->AddWidget(*b);  // a widget taken out may go to any panel
    EXPECT_EQ(names(other->widgets()), std::vector<std::string>{"b"});
    panel->RemoveWidget(*c);
    EXPECT_EQ(c->panel(), nullptr);
    EXPECT_EQ(c->CreatePanel(), other.get());  // asking for its panel puts it back in the one above it
    EXPECT_EQ(names(other->widgets()), (std::vector<std::string>{"b", "c"}));

    // The panel component is passed, not its object, so c keeps its place under otherObject. b
    // falls back to the fixture's panel above it, while c has no other panel above it and ends
    // with none.
    engine::destroyImmediate(other);  // the panel it was added to is gone: the hierarchy's draws it
    EXPECT_EQ(b->panel(), panel.get());
    EXPECT_EQ(names(panel->widgets()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c->panel(), nullptr);
}

TEST_F(PanelMembershipTest, TheLayoutShowsOnlyWhatThePanelsDraw) {
    auto a = widget<UIWidget>("a");
    auto b = widget<UIWidget>("b");
    auto shown = [] {
        std::vector<std::string> out;
        for (const auto& entry : layoutOfScreen()) out.push_back(entry.name);
        return out;
    };
    ASSERT_EQ(shown(), (std::vector<std::string>{"a", "b"}));
    a->RemoveFromPanel();
    EXPECT_EQ(shown(), std::vector<std::string>{"b"});
    panel->AddWidget(*a);
    EXPECT_EQ(shown(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PanelMembershipTest, AReplacedPanelListIsWhatIsDrawnAndNewPanelsJoinIt) {
    auto secondObject = child(*root, "Second");
    auto second = secondObject->addComponent<UIPanel>();
    // A negative depth sorts this panel before the fixture's one, which was created earlier.
    second->depth = -1;
    widget<UIWidget>("first's");
    widget<UIWidget>("second's", secondObject.get());
    ASSERT_EQ(names(UIPanel::ordered()), (std::vector<std::string>{"Second", "Panel"}));

    // The fixture's panel is left out on purpose: its widget must vanish from the layout although
    // the panel itself still exists.
    UIPanel::setList({second, second, std::weak_ptr<UIPanel>()});  // repeats and gaps count once or not
    EXPECT_EQ(names(UIPanel::ordered()), std::vector<std::string>{"Second"});
    ASSERT_EQ(layoutOfScreen().size(), 1u);
    EXPECT_EQ(layoutOfScreen().front().name, "second's");

    auto third = child(*root, "Third")->addComponent<UIPanel>();
    EXPECT_EQ(names(UIPanel::ordered()), (std::vector<std::string>{"Second", "Third"}));
    // Destroying the object takes its panel out of the replaced list without another setList call.
    engine::destroyImmediate(second->sceneObjectPtr());
    EXPECT_EQ(names(UIPanel::ordered()), std::vector<std::string>{"Third"});
}

TEST_F(PanelMembershipTest, AClippingPanelTellsWhenItsClipMoves) {
    std::vector<glm::vec4> moves;
    // The region is read inside the callback, so the log also proves that the new value is already
    // in place when the callback runs.
    panel->onClipMove = [&](UIPanel& p) { moves.push_back(p.finalClipRegion()); };
    panel->setClipOffset({5, 0});  // no clipping: nothing moves
    panel->clipping = Clipping::SoftClip;
    panel->setClipOffset({5, 0});  // unchanged
    // The final region is the base shifted by the offset: centre (0, 0) plus (5, 0), size 200 x
    // 100, which is the first logged move.
    panel->setBaseClipRegion({0, 0, 200, 100});
    panel->setClipOffset({15, -5});
    // Takes a corner and a size. The corner (-100, -50) plus half of 100 x 100 gives the centre
    // (-50, 0), with the earlier offset already accounted for, and the change is logged once.
    panel->SetRect(-100, -50, 100, 100);
    EXPECT_EQ(moves, (std::vector<glm::vec4>{{5, 0, 200, 100}, {15, -5, 200, 100}, {-50, 0, 100, 100}}));
}

}  // namespace
}  // namespace orn::ui::testing
