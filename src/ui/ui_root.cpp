#include "ui/ui_root.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"
#include "engine/screen.h"

namespace orn::ui {

int UIRoot::activeHeight() const {
    const int screenHeight = std::max(engine::Screen::height(), 1);
    const int screenWidth = std::max(engine::Screen::width(), 1);
    if (scalingStyle == Scaling::Flexible)
        return std::clamp(screenHeight, minimumHeight, std::max(minimumHeight, maximumHeight));
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    const float wanted = static_cast<float>(manualWidth) / static_cast<float>(std::max(manualHeight, 1));
    if (fitWidth && (!fitHeight || aspect < wanted))
        return static_cast<int>(std::lround(manualWidth / aspect));  // keep the whole width in view
    return std::max(manualHeight, 1);
}

float UIRoot::pixelSizeAdjustment() const {
    return static_cast<float>(activeHeight()) / static_cast<float>(std::max(engine::Screen::height(), 1));
}

void UIRoot::UpdateScale() {
    const float s = 2.0f / static_cast<float>(activeHeight());
    transform().setLocalScale({s, s, s});
}

}  // namespace orn::ui
