#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/script_behaviour.h"

namespace orn::engine {
class MessageArgument;
class SceneObject;
}  // namespace orn::engine

namespace orn::ui {

enum class Scaling { Flexible, Constrained, ConstrainedOnMobiles };

// The top of a UI tree: scales it so that one unit below it is one pixel of a virtual screen
// of activeHeight() pixels, seen whole by an orthographic camera of size 1. Flexible follows
// the real screen's height within the minimum and maximum; constrained keeps the manual height
// (or, fitting the width, the height that keeps manualWidth visible).
enum class Constraint { Fit, Fill, FitWidth, FitHeight };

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

    bool adjustByDPI = false;

    // Every enabled root, in creation order; a game may replace the list.
    static std::vector<UIRoot*> list();
    static void setList(const std::vector<std::weak_ptr<UIRoot>>& roots);
    // The pixel size adjustment of the root above the object (1 without one).
    static float GetPixelSizeAdjustment(const engine::SceneObject& object);
    // Calls the method by name on every root's tree (SendMessage's broadcast).
    static void Broadcast(std::string_view method, const engine::MessageArgument* argument = nullptr);

    // Which sides the constrained scaling keeps in view: both (Fit), either (Fill), one.
    Constraint constraint() const;
    Scaling activeScaling() const { return scalingStyle; }
    int activeHeight() const;
    // Virtual pixels a screen pixel is worth on a screen `height` pixels high.
    float GetPixelSizeAdjustment_Int(int height) const;
    // Virtual pixels a screen pixel is worth.
    float pixelSizeAdjustment() const;
    // Applies the scale now (it is applied every frame as well).
    void UpdateScale();

private:
    int activeHeightFor(int screenWidth, int screenHeight) const;

protected:
    void awake() override;
    void onDestroy() override;
    void update() override { UpdateScale(); }
};

}  // namespace orn::ui
