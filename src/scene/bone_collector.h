#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"

namespace orn::scene {

// The bones of a skeleton by name, for dressing skinned characters. The index is built from
// boneList at creation and again whenever the list is set; a name twice is an error.
class BoneCollector : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "BoneCollector"; }
    std::shared_ptr<engine::Object> copy() const override;

    void awake() override { index(); }
    // Replaces the list and rebuilds the index (std::invalid_argument on a duplicate name,
    // leaving both as they were).
    void setBoneList(std::vector<std::shared_ptr<engine::Transform>> bones);
    const std::vector<std::shared_ptr<engine::Transform>>& boneList() const { return boneList_; }
    const std::map<std::string, std::shared_ptr<engine::Transform>>& boneDic() const { return boneDic_; }

private:
    void index();

    std::vector<std::shared_ptr<engine::Transform>> boneList_;
    std::map<std::string, std::shared_ptr<engine::Transform>> boneDic_;
};

}  // namespace orn::scene
