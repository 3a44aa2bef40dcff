/*
 * Checks the profiler overlay: its frame rate sampling, memory figures, text and buttons. SetUp
 * runs one frame, in which the component starts and adds its console to the same scene object.
 * That frame may already have touched the sampling fields, so the rate tests put them back to a
 * known state first. Frame lengths are set through step() and the time scale, and the effect of
 * the buttons is read from the console's flag and the script recorder.
 */
#include "diagnostics/profiler_tools.h"

#include <cmath>
#include <string>

#include "diagnostics/console.h"
#include "diagnostics_fixture.h"
#include "engine/scene/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace orn::diagnostics::testing {
namespace {

using engine::GuiItemKind;

class ProfilerToolsTest : public DiagnosticsTest {
protected:
    void SetUp() override {
        DiagnosticsTest::SetUp();
        owner = engine::SceneObject::create("profiler");
        profiler = owner->addComponent<OrnProfilerTools>();
        step();  // starts it
    }
    std::shared_ptr<engine::SceneObject> owner;
    std::shared_ptr<OrnProfilerTools> profiler;
};

TEST_F(ProfilerToolsTest, StartingAddsAHiddenConsoleToItsOwnSceneObject) {
    ASSERT_NE(profiler->profileTools, nullptr);
    EXPECT_EQ(owner->getComponent("OrnConsole"), profiler->profileTools);
    EXPECT_FALSE(profiler->profileTools->Visible);
}

TEST_F(ProfilerToolsTest, TheRateIsTheMeanOverASampleOfAtLeastTheInterval) {
    profiler->timeleft = profiler->updateInterval;
    profiler->accum = 0;
    profiler->frames = 0;
    const float frames[] = {0.05f, 0.1f, 0.1f};  // the sample closes on the third, past 0.2 s
    step(1, frames[0]);
    step(1, frames[1]);
    EXPECT_EQ(profiler->fps, 0);  // 0.15 s: still open
    step(1, frames[2]);
    // The mean of the single frames' rates, 1 / 0.05 = 20 and twice 1 / 0.1 = 10, which is 13.33.
    // Dividing 3 frames by 0.25 s would give 12 instead.
    EXPECT_NEAR(profiler->fps, (20.0f + 10.0f + 10.0f) / 3, 1e-3);
    EXPECT_EQ(profiler->frames, 0);
    EXPECT_FLOAT_EQ(profiler->timeleft, profiler->updateInterval);

    engine::Time::setTimeScale(2);  // twice the game time a frame: twice the rate
    // Three frames are 0.15 s unscaled but 0.3 s of game time, so the sample closes only because
    // the interval is counted in game time.
    for (int i = 0; i < 3; ++i) step(1, 0.05f);
    EXPECT_NEAR(profiler->fps, 20.0f, 1e-3);  // time scale / scaled frame time = 2 / 0.1
}

TEST_F(ProfilerToolsTest, APausedFrameDoesNotCountTowardTheRate) {
    profiler->frames = 0;
    // At scale 0 the scaled frame time is 0 too, so a rate taken from such a frame would be 0 / 0.
    // The frame has to be left out of the count.
    engine::Time::setTimeScale(0);
    step(10);
    EXPECT_TRUE(std::isfinite(profiler->fps));
    EXPECT_EQ(profiler->frames, 0);
}

TEST_F(ProfilerToolsTest, MemoryFiguresAreInMegabytesAndTheMaximumOnlyGrows) {
    EXPECT_GT(profiler->totalMemory, 0);
    EXPECT_GE(profiler->maxMemSize, profiler->totalMemory);
    // Far above what the test uses, so the step has no reason to change it.
    profiler->maxMemSize = 1e6f;
    step();
    EXPECT_EQ(profiler->maxMemSize, 1e6f);
}

TEST_F(ProfilerToolsTest, TheOverlayTextHasTheFixedFormat) {
    engine::Screen::setResolution(1280, 720, false);
    // The rate is rounded to two decimals, so 29.996 shows as 30.00. The memory figures get three,
    // 12.3456 becoming 12.346, and the maximum in brackets gets two.
    profiler->fps = 29.996f;
    profiler->totalMemory = 12.3456f;
    profiler->totalReservedMemory = 20;
    profiler->totalUnusedReservedMemory = 7.5f;
    profiler->maxMemSize = 13.25f;
    EXPECT_EQ(profiler->overlayText(),
              " FPS: 30.00 \nCurrentResolution: 1280 X 720 \n"
              "TotalAllocatedMemory：12.346(13.25)MB\nTotalReservedMemory：20.000MB\n"
              "TotalUnusedReservedMemory:7.500MB\n");
}

TEST_F(ProfilerToolsTest, TheOverlayDrawsItsBoxLabelAndButtonsAndTheButtonsWork) {
    step();
    const engine::GuiItem* box = drawn(GuiItemKind::Box);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rect.x, 0);
    EXPECT_EQ(box->rect.y, 0);
    EXPECT_EQ(box->rect.width, 170);
    EXPECT_EQ(box->rect.height, 60);
    const engine::GuiItem* label = drawn(GuiItemKind::Label);
    ASSERT_NE(label, nullptr);
    // rfind with position 0 tests for a prefix; the figures after it vary from run to run.
    EXPECT_EQ(label->text.rfind(" FPS: ", 0), 0u);
    EXPECT_EQ(label->fontSize, 9);
    EXPECT_EQ(label->color, glm::vec4(0, 1, 1, 1));

    engine::GuiPass::injectClick(centreOf(*drawn(GuiItemKind::Button, "控制台")));
    step();
    EXPECT_TRUE(profiler->profileTools->Visible);
    // The console window is drawn as well by now, so the button is looked up again in the newest
    // frame.
    engine::GuiPass::injectClick(centreOf(*drawn(GuiItemKind::Button, "资源")));
    step();
    EXPECT_EQ(scripts->ran, std::vector<std::string>{OrnProfilerTools::kDumpAssetsScript});
}

}  // namespace
}  // namespace orn::diagnostics::testing
