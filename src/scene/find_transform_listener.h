#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include <glm/glm.hpp>

#include "core/delegate.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"

namespace orn::scene {

// Finds a transform by its path below a root and tells the scripts where it is: the find
// callback gets (transform, in area) once per search, the update callback (missing, in area)
// whenever the found transform moves, or every frame while it is missing. The area is a
// screen rectangle (min x, min y, max x, max y); all zero means everywhere.
class FindTransformListener : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "FindTransformListener"; }
    std::shared_ptr<engine::Object> copy() const override { return engine::SceneFields::copyOf(*this); }
    static auto sceneFields() {
        using engine::SceneField;
        return std::tuple{SceneField{"m_findPath", &FindTransformListener::m_findPath},
                          SceneField{"m_dirty", &FindTransformListener::m_dirty},
                          SceneField{"m_findArea", &FindTransformListener::m_findArea}};
    }

    void InitFindParams(std::shared_ptr<engine::SceneObject> obj, std::string path,
                        std::shared_ptr<OrnDelegate> findCall, glm::vec4 findArea);
    void SetFindListen(std::shared_ptr<OrnDelegate> call) { m_findCall = std::move(call); }
    void SetFindPath(std::shared_ptr<engine::SceneObject> obj, std::string path);
    void SetFindRect(glm::vec4 area) { m_findArea = area; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    void SetUpdateListen(std::shared_ptr<OrnDelegate> call) { m_updateCall = std::move(call); }
    void Reset();
    void RunFind(std::shared_ptr<engine::Transform> target);
    bool inArea(const glm::vec3& position) const;

    void lateUpdate() override;

    std::string m_findPath;
    std::weak_ptr<engine::SceneObject> m_findRoot;
    bool m_dirty = false;
    std::shared_ptr<OrnDelegate> m_findCall;
    std::shared_ptr<OrnDelegate> m_updateCall;
    glm::vec4 m_findArea{0.0f};
    std::weak_ptr<engine::Transform> m_targetObj;
    glm::vec3 m_lastPos{0.0f};
    bool m_missCheck = false;

private:
    void reportFind(const std::shared_ptr<engine::Transform>& target, bool inside);
};

}  // namespace orn::scene
