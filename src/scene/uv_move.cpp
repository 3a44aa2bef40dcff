/*
 * Animates a texture offset from elapsed time. awake fetches the material, start sets the time
 * origin, update writes the offset and onDestroy destroys the material.
 */
#include "scene/uv_move.h"

#include <cmath>

#include "engine/scene/member_copy.h"
#include "engine/scene/scene_object.h"
#include "engine/time.h"

namespace orn::scene {

// Only the settings are copied; the renderer, material and start time are left for the copy's own
// awake and start.
std::shared_ptr<engine::Object> UVMove::copy() const {
    return engine::copyOfMembers(*this, &UVMove::IsXScroll, &UVMove::IsYScroll, &UVMove::XScrollSpeed,
                                 &UVMove::YScrollSpeed);
}

void UVMove::awake() {
    mesh = std::static_pointer_cast<engine::Renderer>(sceneObject().getComponent("Renderer"));
    if (mesh) mat = mesh->material();
}

void UVMove::start() { startTime_ = engine::Time::time(); }

void UVMove::update() {
    if (!engine::Object::exists(mat)) return;
    // Subtracting in double before narrowing keeps the precision when the clock is large.
    const auto elapsed = static_cast<float>(engine::Time::time() - startTime_);
    // Starting from the current offset leaves an axis without scrolling untouched.
    glm::vec2 offset = mat->textureOffset("_MainTex");
    // Speed 0.5 after 3 s gives 1.5, so 0.5; speed -0.5 gives -0.5, as fmod keeps the sign.
    if (IsXScroll) offset.x = std::fmod(XScrollSpeed * elapsed, 1.0f);
    if (IsYScroll) offset.y = std::fmod(YScrollSpeed * elapsed, 1.0f);
    mat->setTextureOffset("_MainTex", offset);
}

void UVMove::onDestroy() {
    if (mat) engine::destroy(mat);
}

}  // namespace orn::scene
