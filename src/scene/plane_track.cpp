/*
 * Places a model by hit-testing the screen centre against the tracked planes. The subscription
 * made in start feeds AddAnchor and RemoveAnchor, which both end in refresh. The held anchor only
 * decides whether placement happens; the pose itself comes from the hit test.
 */
#include "scene/plane_track.h"

#include "engine/scene/transform.h"
#include "engine/screen.h"

namespace orn::scene {

void PlaneTrack::start() {
    ArModel = nullptr;
    anchor.reset();
    // The callbacks capture `this`, so the subscription must not outlive the component; onDestroy
    // ends it.
    subscription_ = engine::ArPlaneTracking::subscribe({[this](const auto& a) { AddAnchor(a); },
                                                        [this](const auto& a) { UpdateAnchor(a); },
                                                        [this](const auto& a) { RemoveAnchor(a); }});
}

void PlaneTrack::onDestroy() {
    if (subscription_) engine::ArPlaneTracking::unsubscribe(subscription_);
    subscription_ = 0;
}

void PlaneTrack::AddAnchor(const engine::ArPlaneAnchor& added) {
    // A later anchor does not replace the held one, but it still triggers a new placement.
    if (!anchor) anchor = added;
    refresh();
}

void PlaneTrack::RemoveAnchor(const engine::ArPlaneAnchor& removed) {
    if (anchor && anchor->identifier == removed.identifier) anchor.reset();
    refresh();
}

void PlaneTrack::refresh() {
    if (!engine::Object::exists(ArModel) || !anchor) return;
    const glm::vec2 centre(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);
    const auto hits = engine::ArPlaneTracking::hitTest(centre);
    // Without a hit the model keeps its last pose.
    if (!hits.empty()) ArModel->transform().setPositionAndRotation(hits.front().position, hits.front().rotation);
}

}  // namespace orn::scene
