/*
 * Keeps a name-to-transform map in step with a list of bones; index() builds a fresh map and moves
 * it in only when complete.
 */
#include "scene/bone_collector.h"

#include <stdexcept>

#include "engine/scene/transform.h"

namespace orn::scene {

std::shared_ptr<engine::Object> BoneCollector::copy() const {
    auto made = std::make_shared<BoneCollector>();
    // The map of the copy stays empty until awake() or setBoneList() runs on it.
    made->boneList_ = boneList_;
    return made;
}

void BoneCollector::setBoneList(std::vector<std::shared_ptr<engine::Transform>> bones) {
    // index() reads boneList_, so the new list goes in first and is swapped back on a throw.
    std::swap(boneList_, bones);
    try {
        index();
    } catch (...) {
        std::swap(boneList_, bones);
        throw;
    }
}

void BoneCollector::index() {
    std::map<std::string, std::shared_ptr<engine::Transform>> byName;
    for (const auto& bone : boneList_) {
        if (!bone) continue;
        if (!byName.emplace(bone->name(), bone).second)
            throw std::invalid_argument("BoneCollector: the bone name '" + bone->name() + "' is there twice");
    }
    boneDic_ = std::move(byName);
}

}  // namespace orn::scene
