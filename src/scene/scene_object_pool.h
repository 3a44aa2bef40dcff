#pragma once

#include <memory>
#include <vector>

#include "engine/host_object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace orn::scene {

// Copies of one template object, parked inactive when released and handed out again, most
// recently parked first. With a holder, parked copies sit under an inactive object named after
// the template with "_cache" appended. Main thread only.
class SceneObjectPool : public HostObject {
public:
    // Deactivates the template; with cacheParent, makes the holder under it.
    SceneObjectPool(std::shared_ptr<engine::SceneObject> templateObject,
                    std::shared_ptr<engine::Transform> cacheParent = nullptr);

    void PreInstantiate(int count);
    // A parked copy (a new one when none is left or the one parked was destroyed), active,
    // under parent at local position zero when parent is given.
    std::shared_ptr<engine::SceneObject> GetGo(const std::shared_ptr<engine::Transform>& parent = nullptr);
    // Parks a copy handed out by GetGo; logs and leaves alone a copy parked already and an
    // object this pool did not hand out.
    void PutGo(const std::shared_ptr<engine::SceneObject>& go);
    void ResetUseList(bool resetUsed);
    void ResetListData();
    void Destroy(bool destroyUsedCopies);

    std::shared_ptr<engine::SceneObject> _template;
    std::shared_ptr<engine::Transform> _cacheParent;
    std::vector<std::shared_ptr<engine::SceneObject>> _cacheList;
    std::vector<std::shared_ptr<engine::SceneObject>> _useList;

private:
    std::shared_ptr<engine::SceneObject> makeCopy() const;
    void dropFromUse(const std::shared_ptr<engine::SceneObject>& go);
    void destroyUsed();
};

}  // namespace orn::scene
