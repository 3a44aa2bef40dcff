#pragma once
// Ties the ids handed out through it to its scene object's life: when it is destroyed,
// its own id and theirs go to the removal queue.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace orn::scriptapi {

class Root : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "Root"; }
    bool isKindOf(std::string_view type) const override { return type == "Root" || Behaviour::isKindOf(type); }

    int32_t id() const { return id_; }
    // The id of the component of class `type` on the object at `path` below this one ("" for
    // this one); throws when either is missing.
    int32_t GetComponentID(const std::string& path, const std::string& type);
    int32_t GetSceneObjectID(const std::string& path);

    // Adds "Root" to the component classes known by name.
    static void registerType();

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::Transform& transformAt(const std::string& path) const;
    int32_t handOut(const std::shared_ptr<engine::Object>& object);

    int32_t id_ = 0;
    std::vector<int32_t> objectIDList_;
};

}  // namespace orn::scriptapi
