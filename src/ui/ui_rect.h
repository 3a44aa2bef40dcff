#pragma once

#include <array>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/scene/script_behaviour.h"
#include "engine/scene/transform.h"

namespace orn::engine {
class Camera;
}

namespace orn::ui {

class UIRoot;

// Where one side of a rectangle is anchored: a fraction of the target's span (0 its left or
// bottom side, 1 its right or top, 0.5 its centre) plus an offset in pixels.
struct AnchorPoint {
    std::weak_ptr<engine::Transform> target;
    float relative = 0;
    int absolute = 0;

    bool isSet() const { return !target.expired(); }
    void set(const std::shared_ptr<engine::Transform>& to, float relativeTo, int offset) {
        target = to;
        relative = relativeTo;
        absolute = offset;
    }
};

enum class AnchorUpdate { OnEnable, OnUpdate, OnStart };

// The base of everything the UI lays out: four anchors to a target (another rectangle, or a
// camera's view), an alpha that multiplies down the hierarchy, and its corners. Sides and
// corners are in world space unless a transform is named to express them in.
class UIRect : public engine::ScriptBehaviour {
public:
    std::string_view typeName() const override { return "UIRect"; }
    bool isKindOf(std::string_view type) const override { return type == "UIRect" || ScriptBehaviour::isKindOf(type); }

    AnchorPoint leftAnchor, rightAnchor, bottomAnchor, topAnchor;
    AnchorUpdate updateAnchors = AnchorUpdate::OnUpdate;
    bool IsSizeSafe = false;  // anchored to a camera: follow the safe area, not the full screen

    virtual float alpha() const { return alpha_; }
    virtual void setAlpha(float value) { alpha_ = value; }
    // Own alpha times the final alpha of the nearest rectangle above.
    float finalAlpha() const;
    float CalculateFinalAlpha() const { return finalAlpha(); }

    // The nearest rectangle on an ancestor; the root above this one.
    UIRect* parentRect() const;
    UIRoot* root() const;
    // The camera of the first anchor aimed at one, or null.
    std::shared_ptr<engine::Camera> anchorCamera() const;

    bool isAnchoredHorizontally() const { return leftAnchor.isSet() || rightAnchor.isSet(); }
    bool isAnchoredVertically() const { return bottomAnchor.isSet() || topAnchor.isSet(); }
    bool isAnchored() const { return isAnchoredHorizontally() || isAnchoredVertically(); }
    bool isFullyAnchored() const {
        return leftAnchor.isSet() && rightAnchor.isSet() && bottomAnchor.isSet() && topAnchor.isSet();
    }
    virtual bool canBeAnchored() const { return true; }

    // All four sides to the target's sides, each with its pixel offset.
    void SetAnchor(const std::shared_ptr<engine::Transform>& target, int left = 0, int bottom = 0, int right = 0,
                   int top = 0);
    // Each side to a fraction of the target's span plus an offset.
    void SetAnchor(const std::shared_ptr<engine::Transform>& target, float leftRelative, int left, float bottomRelative,
                   int bottom, float rightRelative, int right, float topRelative, int top);
    void ResetAnchors();
    // Anchors to the camera (anchorCamera(), else the first UI camera's) so that the rectangle
    // covers that screen rectangle: left and top pixels from the screen's top-left corner.
    void SetScreenRect(int left, int top, int width, int height);
    // This frame's own work now (anchors updated each frame follow their targets).
    void Update() { update(); }
    // Moves and sizes this rectangle to its anchors now.
    void UpdateAnchors();
    void ResetAndUpdateAnchors() {
        ResetAnchors();
        UpdateAnchors();
    }

    // Bottom-left, top-left, top-right, bottom-right.
    virtual std::array<glm::vec3, 4> localCorners() const = 0;
    std::array<glm::vec3, 4> worldCorners() const;
    // Left, top, right and bottom midpoints, in relativeTo's space (world when null).
    virtual std::array<glm::vec3, 4> GetSides(const engine::Transform* relativeTo) const;
    // Places the rectangle at (x, y) (its bottom-left corner) with that size, in its parent's space.
    virtual void SetRect(float x, float y, float width, float height) = 0;

protected:
    void onEnable() override;
    void start() override;
    void update() override;

private:
    float alpha_ = 1;
};

// The four side midpoints (left, top, right, bottom) of a target as a rectangle anchored to it
// sees them, in relativeTo's space: a UI rectangle's sides, a camera's view at relativeTo's depth
// (narrowed to the safe area with safeArea), or the target's position on all four.
std::array<glm::vec3, 4> sidesOf(const engine::Transform& target, const engine::Transform* relativeTo, bool safeArea);

}  // namespace orn::ui
