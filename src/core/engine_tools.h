#pragma once
// OrnEngineTools: the toolbox over engine objects that the scripts use (and the host for
// scene-object creation and immediate deletion): scene objects and components, clones,
// destruction, transforms and path look-ups, searches in the loaded scenes, random
// numbers, the preferences store, the navigation mesh, mesh combining, memory figures,
// fog, animation clips, the local time and a full garbage collection. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/combine_instance.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace orn {

namespace engine {
class Animation;
class AnimationClip;
class Animator;
class Mesh;
class MeshCollider;
class Renderer;
}  // namespace engine

class OrnEngineTools {
public:
    using ObjectPtr = std::shared_ptr<engine::Object>;
    using SceneObjectPtr = std::shared_ptr<engine::SceneObject>;
    using TransformPtr = std::shared_ptr<engine::Transform>;
    using ComponentPtr = std::shared_ptr<engine::Component>;
    using CombineInstancePtr = std::shared_ptr<engine::CombineInstance>;

    // Bytes in a megabyte (despite the name), for formatting memory figures.
    static constexpr float KBSIZE = 1048576.0f;

    // --- scene objects and components ---
    static SceneObjectPtr createSceneObject(const std::string& name, bool dontDestory);
    static SceneObjectPtr createSceneObject(bool dontDestory);
    // A component of the class named classType; nullptr (logged) for a null object or an
    // unknown class.
    static ComponentPtr addComponent(const SceneObjectPtr& o, std::string_view classType);
    template <class T>
    static std::shared_ptr<T> addComponent(const SceneObjectPtr& o) {
        return o ? o->addComponent<T>() : nullptr;
    }
    // Destroys o's component of classType, if any (at the end of the frame: until then
    // both exist), then adds a new one.
    static ComponentPtr addOnlyComponent(const SceneObjectPtr& o, std::string_view classType);
    // A scene object or a component marks its hierarchy; anything else has nothing to keep.
    static void dontDestroyOnLoad(const ObjectPtr& obj);

    // --- clones and destruction ---
    // null for a null or destroyed obj.
    static ObjectPtr instantiate(const ObjectPtr& obj);
    static ObjectPtr instantiate(const ObjectPtr& obj, const glm::vec3& pos, const glm::quat& rot);
    // The clone is named exactly `name` (no clone suffix); obj keeps its own name.
    static ObjectPtr instantiate(const ObjectPtr& obj, const std::string& name);
    static ObjectPtr instantiate(const ObjectPtr& obj, const std::string& name, const glm::vec3& pos,
                                 const glm::quat& rot);
    // At the end of the frame; nothing for null.
    static void deleteObject(const ObjectPtr& obj);
    // At once, except on iOS, where it waits for the end of the frame. isUnloadRes allows
    // destroying assets loaded from storage too.
    static void deleteObjImmediate(const ObjectPtr& obj, bool isUnloadRes = false);
    // Collects the direct children first, then destroys each one's scene object (end of frame).
    static void deleteChildObjects(const TransformPtr& trans);
    static void deleteChildObjects(const SceneObjectPtr& gobj);

    // --- transforms and look-ups by slash-separated path ---
    static void toInitTransform(const TransformPtr& trans);
    static void setTransformParent(const TransformPtr& trans, const TransformPtr& p);
    static void clearTransformParent(const TransformPtr& trans);
    static TransformPtr getTransform(const TransformPtr& transform, std::string_view namePath);
    static TransformPtr getTransform(const SceneObjectPtr& obj, std::string_view namePath);
    static SceneObjectPtr getObject(const TransformPtr& transform, std::string_view namePath);
    static SceneObjectPtr getObject(const SceneObjectPtr& obj, std::string_view namePath);
    // When the path finds nothing and OrnConfig::isDebug is set, this form logs an error.
    static ComponentPtr getComponent(const TransformPtr& transform, std::string_view namePath,
                                     std::string_view typeName);
    static ComponentPtr getComponent(const SceneObjectPtr& obj, std::string_view namePath, std::string_view typeName);
    template <class T>
    static std::shared_ptr<T> getComponent(const SceneObjectPtr& obj, std::string_view namePath) {
        auto found = getTransform(obj, namePath);
        return found ? found->sceneObject().getComponent<T>() : nullptr;
    }

    // --- searches ---
    // Active objects of the class named t in the loaded scenes.
    static ComponentPtr findComponent(std::string_view t);
    static std::vector<ComponentPtr> findComponents(std::string_view t);
    static SceneObjectPtr findSceneObject(std::string_view name);
    // Inactive ones included.
    static std::vector<std::shared_ptr<engine::Renderer>> getRenderers(const SceneObjectPtr& obj);
    static std::vector<ComponentPtr> getComponentsInChild(const TransformPtr& transform, std::string_view type,
                                                          bool includeInactive);
    static std::vector<ComponentPtr> getComponentsInChild(const SceneObjectPtr& obj, std::string_view type,
                                                          bool includeInactive);
    static ComponentPtr getComponentInChild(const SceneObjectPtr& obj, std::string_view type);

    // --- numbers ---
    // In [min, max), min when max <= min.
    static int32_t randomInt(int32_t min, int32_t max);
    // In [min, max], both ends included.
    static float randomFloat(float min, float max);
    static bool isVector3Zero(const glm::vec3& vec);

    // --- settings of objects ---
    // The object's own layer only.
    static void setLayer(const SceneObjectPtr& obj, int32_t layer);
    static void scaleAnimation(const std::shared_ptr<engine::Animation>& ani, float s);
    // The clip the animator's override controller maps `name` to; null without one.
    static std::shared_ptr<engine::AnimationClip> getAnimationClip(const std::shared_ptr<engine::Animator>& ani,
                                                                   std::string_view name);
    // The clip of the state named `name`, or null.
    static std::shared_ptr<engine::AnimationClip> getAnimationClip(const std::shared_ptr<engine::Animation>& ani,
                                                                   std::string_view name);
    static void setFogEnabled(bool b);
    // Editor only: every material of every renderer in the loaded scenes takes the shader
    // found by its current shader's name again.
    static void reimportShader();

    // --- the preferences store (missing keys read as 0 or "") ---
    static bool hasData(std::string_view k);
    static void setDataInt(std::string_view k, int32_t v);
    static void setDataFloat(std::string_view k, float v);
    // Stored URL-escaped; read back through the unescaping.
    static void setDataStr(std::string_view k, std::string_view v);
    static int32_t getDataInt(std::string_view k);
    static float getDataFloat(std::string_view k);
    static std::string getDataStr(std::string_view k);
    static void saveData();

    // --- the navigation mesh ---
    // The nearest point within maxDis in the areas of mask, or pos itself when there is none.
    static glm::vec3 sampleNavMeshPosition(const glm::vec3& pos, float maxDis, int32_t mask);
    // A new scene object "navMesh" with a mesh filter and a mesh collider holding a mesh
    // made from the navigation mesh's triangulation; returns the collider.
    static std::shared_ptr<engine::MeshCollider> navMeshToMeshCollider();

    // --- mesh combining, over the scratch list s_staticCombineInstance ---
    static void beginCombineMesh();
    static void addCombineMesh(const std::shared_ptr<engine::Mesh>& mesh, const TransformPtr& trans);
    // The entries so far; the list is emptied.
    static std::vector<CombineInstancePtr> endCombineMesh();

    // --- the system ---
    // Heap figures in bytes, saturated at the 32-bit range.
    static uint32_t getTotalAllocatedMemory();
    static uint32_t getTotalReservedMemory();
    static uint32_t getTotalUnusedReservedMemory();
    // The local time as decimal 100-nanosecond ticks since 0001-01-01 00:00.
    static std::string getSystemTimeString();
    // A full collection of the scripts' garbage (through the script manager), then the
    // free heap memory goes back to the system.
    static void gc();

private:
    static std::vector<CombineInstancePtr>& s_staticCombineInstance();
};

}  // namespace orn
