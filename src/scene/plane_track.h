#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/ar/ar_plane_tracking.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace orn::scene {

// Puts ArModel on the plane under the centre of the screen once the AR tracking has found
// one. It follows the first plane anchor that appears, until that one disappears. Starting
// forgets the model and the anchor (set ArModel after the component has started).
class PlaneTrack : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "PlaneTrack"; }
    std::shared_ptr<engine::Object> copy() const override { return std::make_shared<PlaneTrack>(); }

    // What the tracking calls as plane anchors appear, change and disappear.
    void AddAnchor(const engine::ArPlaneAnchor& added);
    void UpdateAnchor(const engine::ArPlaneAnchor&) {}
    void RemoveAnchor(const engine::ArPlaneAnchor& removed);

    void start() override;
    void onDestroy() override;

    std::shared_ptr<engine::SceneObject> ArModel;
    std::optional<engine::ArPlaneAnchor> anchor;

private:
    void refresh();

    int subscription_ = 0;
};

}  // namespace orn::scene
