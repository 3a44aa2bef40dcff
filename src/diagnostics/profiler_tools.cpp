/*
 * Measures frame rate and memory each frame and draws them with two buttons. The figures are
 * gathered in update and only read while drawing, so the label shows the last finished interval's
 * rate.
 */
#include "diagnostics/profiler_tools.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/config.h"
#include "core/object.h"
#include "core/script_references.h"
#include "diagnostics/console.h"
#include "engine/gui/gui.h"
#include "engine/memory_stats.h"
#include "engine/scene/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace orn::diagnostics {

void OrnProfilerTools::start() {
    timeleft = updateInterval;
    profileTools = sceneObject().addComponent<OrnConsole>();
}

void OrnProfilerTools::update() {
    // Memory is read before the early return below, so these figures and the peak keep moving
    // while the game is paused.
    const engine::MemoryStats memory = engine::MemoryStats::current();
    totalMemory = static_cast<float>(memory.allocated) / KBSIZE;
    totalReservedMemory = static_cast<float>(memory.reserved) / KBSIZE;
    totalUnusedReservedMemory = static_cast<float>(memory.unusedReserved) / KBSIZE;
    maxMemSize = std::max(maxMemSize, totalMemory);

    // A frame that took no time (a paused game) has no rate; it does not count toward the mean.
    const float delta = engine::Time::deltaTime();
    if (delta <= 0) return;
    timeleft -= delta;
    // Dividing the time scale by the scaled delta gives the real rate: 0.5 / 0.01 is 50 frames a
    // second at half speed.
    accum += engine::Time::timeScale() / delta;
    ++frames;
    if (timeleft <= 0) {
        // The mean of the per-frame rates: frames at 50 and 100 give 75. At least one frame has
        // been counted here, so the divisor is not zero.
        fps = accum / static_cast<float>(frames);
        timeleft = updateInterval;
        accum = 0;
        frames = 0;
    }
}

std::string OrnProfilerTools::overlayText() const {
    std::string text = fmt::format("{:.2f}", fps);
    text += fmt::format(" \nCurrentResolution: {} X {}", engine::Screen::width(), engine::Screen::height());
    text += fmt::format(
        " \nTotalAllocatedMemory：{:.3f}({})MB\nTotalReservedMemory：{:.3f}MB\nTotalUnusedReservedMemory:{:.3f}MB\n",
        totalMemory, maxMemSize, totalReservedMemory, totalUnusedReservedMemory);
    return " FPS: " + text;
}

void OrnProfilerTools::onGUI() {
    engine::Gui::box({0, 0, 170, 60});
    engine::Gui::label(overlayText(), s);
    if (engine::Gui::button("资源")) {
        auto scripts = std::dynamic_pointer_cast<IOrnScripts>(OrnObject::sGetObject(OrnConfig_Module::MODULE_SCTIPT));
        if (scripts) scripts->doString(kDumpAssetsScript);
    }
    // The console pointer is null until start has run.
    if (engine::Gui::button("控制台") && profileTools) profileTools->Visible = !profileTools->Visible;
}

}  // namespace orn::diagnostics
