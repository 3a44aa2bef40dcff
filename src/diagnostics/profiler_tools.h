#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/gui/gui_behaviour.h"
#include "engine/gui/gui_style.h"

namespace orn::diagnostics {

class OrnConsole;

// The overlay in the top-left corner: frame rate, screen resolution and memory figures, and
// two buttons, "资源" (the scripts' asset manager dumps its state) and "控制台" (shows or hides
// the console it adds to its own scene object when it starts).
class OrnProfilerTools : public engine::GuiBehaviour {
public:
    static constexpr float KBSIZE = 1048576.0f;  // bytes per MB in every memory figure

    std::string_view typeName() const override { return "OrnProfilerTools"; }
    bool isKindOf(std::string_view type) const override {
        return type == "OrnProfilerTools" || GuiBehaviour::isKindOf(type);
    }

    float updateInterval = 0.2f;
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    float fps = 0;
    float totalMemory = 0;
    float totalReservedMemory = 0;
    float totalUnusedReservedMemory = 0;
    float maxMemSize = 0;
    engine::GuiStyle s{{0, 1, 1, 1}, 9};
    std::shared_ptr<OrnConsole> profileTools;

    // The overlay's label as it is drawn: " FPS: " and the figures.
    std::string overlayText() const;

    void start() override;
    void update() override;
    void onGUI() override;

    // What the "资源" button runs in the scripts.
    static constexpr const char* kDumpAssetsScript =
        "if orn_assetManager ~= nil and orn_assetManager.dump ~= nil then orn_assetManager.dump() end";
};

}  // namespace orn::diagnostics
