#pragma once

#include <string_view>

#include "engine/scene/script_behaviour.h"

namespace orn::ui {

enum class Scaling { Flexible, Constrained, ConstrainedOnMobiles };

// The top of a UI tree: scales it so that one unit below it is one pixel of a virtual screen
// of activeHeight() pixels, seen whole by an orthographic camera of size 1. Flexible follows
// the real screen's height within the minimum and maximum; constrained keeps the manual height
// (or, fitting the width, the height that keeps manualWidth visible).
class UIRoot : public engine::ScriptBehaviour {
public:
    std::string_view typeName() const override { return "UIRoot"; }
    bool isKindOf(std::string_view type) const override { return type == "UIRoot" || ScriptBehaviour::isKindOf(type); }

    Scaling scalingStyle = Scaling::Constrained;
    int manualWidth = 1280;
    int manualHeight = 720;
    int minimumHeight = 320;
    int maximumHeight = 1536;
    bool fitWidth = false;
    bool fitHeight = true;
    bool shrinkPortraitUI = false;

    int activeHeight() const;
    // Virtual pixels a screen pixel is worth.
    float pixelSizeAdjustment() const;
    // Applies the scale now (it is applied every frame as well).
    void UpdateScale();

protected:
    void awake() override { UpdateScale(); }
    void update() override { UpdateScale(); }
};

}  // namespace orn::ui
