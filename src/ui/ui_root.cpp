/*
 * Keeps the registry of UI roots and computes the virtual screen height from which each root's
 * scale follows. A root registers itself in awake and leaves in onDestroy; in between, update
 * reapplies the scale, so a change of screen size or settings shows on the next frame. Both the
 * scale and the pixel size adjustment go through activeHeightFor, which keeps them consistent.
 */
#include "ui/ui_root.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object_messages.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/screen.h"

namespace orn::ui {

namespace {
// The pointers don't own their roots, so onDestroy has to erase them.
std::vector<UIRoot*>& roots() {
    static std::vector<UIRoot*> all;
    return all;
}
}  // namespace

std::vector<UIRoot*> UIRoot::list() {
    std::vector<UIRoot*> live;
    // The result is a copy, so roots that register during a Broadcast don't disturb its loop.
    for (UIRoot* root : roots())
        if (root && root->isActiveAndEnabled()) live.push_back(root);
    return live;
}

void UIRoot::setList(const std::vector<std::weak_ptr<UIRoot>>& replacement) {
    roots().clear();
    // An expired entry is stored as null, which list() skips.
    for (const auto& root : replacement) roots().push_back(root.lock().get());
}

void UIRoot::awake() {
    roots().push_back(this);
    UpdateScale();
}

void UIRoot::onDestroy() { std::erase(roots(), this); }

float UIRoot::GetPixelSizeAdjustment(const engine::SceneObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (auto root = t->sceneObject().getComponent<UIRoot>()) return root->pixelSizeAdjustment();
    return 1;
}

void UIRoot::Broadcast(std::string_view method, const engine::MessageArgument* argument) {
    for (UIRoot* root : list())
        engine::broadcastMessage(root->sceneObject(), method, argument,
                                 engine::SendMessageOptions::DontRequireReceiver);
}

Constraint UIRoot::constraint() const {
    if (fitWidth) return fitHeight ? Constraint::Fit : Constraint::FitWidth;
    return fitHeight ? Constraint::FitHeight : Constraint::Fill;
}

int UIRoot::activeHeight() const { return activeHeightFor(engine::Screen::width(), engine::Screen::height()); }

float UIRoot::GetPixelSizeAdjustment_Int(int height) const {
    const int h = std::max(height, 1);
    // With manualHeight 720 and fitWidth off, a constrained root on a screen 1440 high gives 720 /
    // 1440 = 0.5.
    return static_cast<float>(activeHeightFor(engine::Screen::width(), h)) / static_cast<float>(h);
}

int UIRoot::activeHeightFor(int width, int height) const {
    const int screenHeight = std::max(height, 1);
    const int screenWidth = std::max(width, 1);
    // The inner max keeps clamp's bounds in order when the maximum is set below the minimum.
    if (scalingStyle == Scaling::Flexible)
        return std::clamp(screenHeight, minimumHeight, std::max(minimumHeight, maximumHeight));
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    const float wanted = static_cast<float>(manualWidth) / static_cast<float>(std::max(manualHeight, 1));
    // With both fits on and 1280 by 720 wanted, a 1000 by 1000 screen has aspect 1, below 1.78, so
    // the height becomes 1280 / 1 = 1280.
    if (fitWidth && (!fitHeight || aspect < wanted))
        return static_cast<int>(std::lround(manualWidth / aspect));  // keep the whole width in view
    return std::max(manualHeight, 1);
}

float UIRoot::pixelSizeAdjustment() const { return GetPixelSizeAdjustment_Int(engine::Screen::height()); }

void UIRoot::UpdateScale() {
    // An orthographic camera of size 1 sees two units of height, so a virtual height of 720 gives
    // a scale of 2 / 720.
    const float s = 2.0f / static_cast<float>(activeHeight());
    transform().setLocalScale({s, s, s});
}

}  // namespace orn::ui
