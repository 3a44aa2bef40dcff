/*
 * Works out a follow camera's pose: lateUpdate() eases curCenter and curValus, which persist
 * between frames, and place() turns them into a position and a view direction. updateImmediate()
 * sets both without easing. Neither moves the camera when the target is missing or destroyed.
 */
#include "scene/orn_smooth_look.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/transform.h"
#include "engine/time.h"

namespace orn::scene {

namespace {
glm::vec3 turnedAboutUp(const glm::vec3& direction, float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * direction;
}
bool alive(const std::shared_ptr<engine::Transform>& t) { return t && !t->destroyed(); }
}  // namespace

std::shared_ptr<engine::Object> OrnSmoothLook::copy() const {
    auto made = engine::SceneFields::copyOf(*this);
    // The two transforms are not among sceneFields(), so they are assigned here; the copy follows
    // the same objects as its source.
    made->target = target;
    made->watchTarget = watchTarget;
    return made;
}

std::shared_ptr<engine::Transform> OrnSmoothLook::liveTarget() const { return alive(target) ? target : nullptr; }

void OrnSmoothLook::lateUpdate() {
    auto followed = liveTarget();
    if (!followed) return;
    // Share of the remaining gap closed this frame: speed 4.5 over 0.02 s gives 0.09. The clamp
    // keeps a long frame, such as 0.5 s, from overshooting.
    const float factor = std::clamp(transformSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    const glm::vec3 wanted = followed->position() + offset;
    curCenter = smoothTarget ? glm::mix(curCenter, wanted, factor) : wanted;
    curValus = glm::mix(curValus, height_distance_angle, factor);
    place(true);
}

void OrnSmoothLook::updateImmediate() {
    auto followed = liveTarget();
    if (!followed) return;
    curValus = height_distance_angle;
    curCenter = followed->position() + offset;
    // Passing false leaves the watch direction out until the next lateUpdate().
    place(false);
}

// Reads target unchecked, so callers must have found it alive first.
void OrnSmoothLook::place(bool watchAllowed) {
    const bool watching = watchAllowed && !isFollowBehind && isWatch && alive(watchTarget);
    glm::vec3 direction;
    if (isFollowBehind)
        direction = turnedAboutUp(target->forward(), curValus.z);
    else if (watching)
        direction = glm::normalize(watchTarget->position() - curCenter);
    else
        direction = turnedAboutUp(glm::vec3(0, 0, 1), curValus.z);
    auto& own = transform();
    // With the centre at the origin, yaw 0 from the world's forward, distance 5 and height 2, the
    // camera lands at (0, 2, -5).
    own.setPosition(curCenter - direction * curValus.x + glm::vec3(0, curValus.y, 0));
    own.lookAt(watching ? watchTarget->position() : curCenter);
}

}  // namespace orn::scene
