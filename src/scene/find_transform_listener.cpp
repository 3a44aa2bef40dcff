/*
 * Runs path searches on request and follows the result. InitFindParams() or SetDirty(true) arms
 * one search, RunFind() performs it when called and stores the target, and lateUpdate() then
 * watches that target's position. Root and target are held weakly, so the listener does not keep
 * either alive.
 */
#include "scene/find_transform_listener.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace orn::scene {

void FindTransformListener::InitFindParams(std::shared_ptr<engine::SceneObject> obj, std::string path,
                                           std::shared_ptr<OrnDelegate> findCall, glm::vec4 findArea) {
    m_findCall = std::move(findCall);
    m_findPath = std::move(path);
    m_findRoot = obj;
    m_findArea = findArea;
    m_dirty = true;
}

void FindTransformListener::SetFindPath(std::shared_ptr<engine::SceneObject> obj, std::string path) {
    // Does not arm a search by itself; m_dirty stays as it was.
    m_findRoot = obj;
    m_findPath = std::move(path);
}

void FindTransformListener::Reset() {
    m_targetObj.reset();
    m_findRoot.reset();
    m_findPath.clear();
    m_findCall.reset();
    m_updateCall.reset();
    m_dirty = false;
    m_missCheck = false;
    m_findArea = glm::vec4(0.0f);
    m_lastPos = glm::vec3(0.0f);
}

bool FindTransformListener::inArea(const glm::vec3& position) const {
    if (m_findArea == glm::vec4(0.0f)) return true;
    // Edges count as inside and z is ignored: with the area (0, 0, 100, 50), the point (100, 50,
    // 7) is in.
    return m_findArea.x <= position.x && position.x <= m_findArea.z && m_findArea.y <= position.y &&
           position.y <= m_findArea.w;
}

void FindTransformListener::reportFind(const std::shared_ptr<engine::Transform>& target, bool inside) {
    if (m_findCall) m_findCall->call(Values{target ? Value(target) : Value(), Value(inside)});
}

void FindTransformListener::RunFind(std::shared_ptr<engine::Transform> target) {
    if (!m_dirty) return;
    // Cleared before any callback, so a find callback can arm the next search.
    m_dirty = false;
    // A target handed in skips the path search and leaves m_missCheck unchanged.
    if (target) {
        m_targetObj = target;
        reportFind(target, inArea(target->position()));
        return;
    }
    auto root = m_findRoot.lock();
    if (m_findPath.empty() || !root || root->destroyed()) {
        reportFind(nullptr, false);
        return;
    }
    engine::Transform* found = root->transform().find(m_findPath);
    auto shared = found ? found->sharedAs<engine::Transform>() : nullptr;
    m_targetObj = shared;
    // Watched from now on whether found or not: a target never found, or destroyed later,
    // is reported missing every frame.
    m_missCheck = true;
    reportFind(shared, shared && inArea(shared->position()));
}

void FindTransformListener::lateUpdate() {
    auto target = m_targetObj.lock();
    if (target && !target->destroyed()) {
        const glm::vec3 position = target->position();
        // The comparison is exact: any change of a coordinate counts as a move, and a resting
        // target costs no script call.
        if (position == m_lastPos) return;
        m_lastPos = position;
        if (m_updateCall) m_updateCall->call(Values{Value(false), Value(inArea(position))});
    } else if (m_missCheck && m_updateCall) {
        m_updateCall->call(Values{Value(true), Value(false)});
    }
}

}  // namespace orn::scene
