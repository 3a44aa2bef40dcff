// Lua glue of the engine toolbox (OrnEngineTools); no logic here.

#include <cmath>

#include "core/engine_tools.h"
#include "core/lua_core.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/renderer.h"
#include "lua/object.h"
#include "lua/static_class_builder.h"
#include "lua/vector_stack.h"

namespace orn::core_glue {

namespace {

using T = OrnEngineTools;
using ObjectPtr = T::ObjectPtr;
using SceneObjectPtr = T::SceneObjectPtr;
using TransformPtr = T::TransformPtr;
using Str = const std::string&;

// The lambdas fix the argument list a script may use and pick the C++ function by it; a plain
// &T::name would be ambiguous for a name with several C++ overloads. Where a Transform and a
// SceneObject form share a name, as in getTransform, getObject and getComponent, both take the
// same number of arguments and differ only in the type of the first one. A further form under such
// a name must stay distinguishable in the same way.
void registerObjectTools(lua::StaticClassBuilder& tools) {
    tools
        .overloads(
            "createSceneObject", [](Str name, bool keep) { return T::createSceneObject(name, keep); },
            [](bool keep) { return T::createSceneObject(keep); })
        .staticMethod("addComponent", [](const SceneObjectPtr& o, Str type) { return T::addComponent(o, type); })
        .staticMethod("addOnlyComponent",
                      [](const SceneObjectPtr& o, Str type) { return T::addOnlyComponent(o, type); })
        .staticMethod("dontDestroyOnLoad", &T::dontDestroyOnLoad)
        .overloads(
            "instantiate", [](const ObjectPtr& o) { return T::instantiate(o); },
            [](const ObjectPtr& o, const glm::vec3& pos, const glm::quat& rot) { return T::instantiate(o, pos, rot); },
            [](const ObjectPtr& o, Str name) { return T::instantiate(o, name); },
            [](const ObjectPtr& o, Str name, const glm::vec3& pos, const glm::quat& rot) {
                // The four forms of instantiate take one, three, two and four arguments, so the
                // count alone tells them apart.
                return T::instantiate(o, name, pos, rot);
            })
        .staticMethod("deleteObject", &T::deleteObject)
        .overloads(
            "deleteObjImmediate", [](const ObjectPtr& o) { T::deleteObjImmediate(o); },
            [](const ObjectPtr& o, bool unload) { T::deleteObjImmediate(o, unload); })
        .overloads(
            "deleteChildObjects", [](const TransformPtr& t) { T::deleteChildObjects(t); },
            [](const SceneObjectPtr& o) { T::deleteChildObjects(o); })
        .staticMethod("toInitTransform", &T::toInitTransform)
        .staticMethod("setTransformParent", &T::setTransformParent)
        .staticMethod("clearTransformParent", &T::clearTransformParent)
        .overloads(
            "getTransform", [](const TransformPtr& t, Str path) { return T::getTransform(t, path); },
            [](const SceneObjectPtr& o, Str path) { return T::getTransform(o, path); })
        .overloads(
            "getObject", [](const TransformPtr& t, Str path) { return T::getObject(t, path); },
            [](const SceneObjectPtr& o, Str path) { return T::getObject(o, path); })
        .overloads(
            "getComponent", [](const TransformPtr& t, Str path, Str type) { return T::getComponent(t, path, type); },
            [](const SceneObjectPtr& o, Str path, Str type) { return T::getComponent(o, path, type); });
}

// Component types arrive as strings, so a script names a type instead of passing a class.
// getComponentsInChild and getComponentInChild differ by one letter but not in that alone: the
// plural one also takes the inactive flag and accepts a Transform or a SceneObject, the singular
// one a SceneObject only.
void registerSearchTools(lua::StaticClassBuilder& tools) {
    tools.staticMethod("findComponent", [](Str type) { return T::findComponent(type); })
        .staticMethod("findComponents", [](Str type) { return T::findComponents(type); })
        .staticMethod("findSceneObject", [](Str name) { return T::findSceneObject(name); })
        .staticMethod("getRenderers", &T::getRenderers)
        .overloads(
            "getComponentsInChild",
            [](const TransformPtr& t, Str type, bool inactive) { return T::getComponentsInChild(t, type, inactive); },
            [](const SceneObjectPtr& o, Str type, bool inactive) { return T::getComponentsInChild(o, type, inactive); })
        .staticMethod("getComponentInChild",
                      [](const SceneObjectPtr& o, Str type) { return T::getComponentInChild(o, type); });
}

// The stored-data calls carry the value's kind in their names, because a Lua number does not tell
// whether an integer or a float is meant. setDataFloat narrows its argument to a float, so a
// script's 0.1 is handed on as about 0.100000001. The setters are wrapped in lambdas that return
// nothing to the script.
void registerSettingTools(lua::StaticClassBuilder& tools) {
    tools
        // Lua numbers have no int/float kinds: whole-number bounds take the integer form.
        .staticMethod("random",
                      [](double min, double max) -> double {
                          // Both bounds must be whole and within plus or minus 2147483647, the
                          // largest int32_t, so that the casts below are exact. random(1, 10)
                          // takes this path, and so does random(0.0, 1.0), which equals random(0,
                          // 1); a script that wants a fraction between whole bounds has to call
                          // randomFloat. One fractional bound is enough for the other path: for
                          // random(0, 1.5), trunc gives 1, not 1.5. NaN fails the trunc comparison
                          // and infinity the range test.
                          if (std::trunc(min) == min && std::trunc(max) == max && std::abs(min) <= 2147483647.0 &&
                              std::abs(max) <= 2147483647.0)
                              return T::randomInt(static_cast<int32_t>(min), static_cast<int32_t>(max));
                          // Bounds are narrowed to float here, so large ones lose digits. Whole
                          // numbers beyond the int32_t range end up here as well, and so does
                          // -2147483648, whose absolute value is one too large for the test above.
                          return T::randomFloat(static_cast<float>(min), static_cast<float>(max));
                      })
        .staticMethod("randomInt", &T::randomInt)
        .staticMethod("randomFloat", &T::randomFloat)
        .staticMethod("isVector3Zero", &T::isVector3Zero)
        .staticMethod("setLayer", &T::setLayer)
        .staticMethod("scaleAnimation", &T::scaleAnimation)
        .overloads(
            "getAnimationClip",
            [](const std::shared_ptr<engine::Animator>& a, Str name) { return T::getAnimationClip(a, name); },
            [](const std::shared_ptr<engine::Animation>& a, Str name) { return T::getAnimationClip(a, name); })
        .staticMethod("setFogEnabled", &T::setFogEnabled)
        .staticMethod("reimportShader", &T::reimportShader)
        .staticMethod("hasData", [](Str k) { return T::hasData(k); })
        .staticMethod("setDataInt", [](Str k, int32_t v) { T::setDataInt(k, v); })
        .staticMethod("setDataFloat", [](Str k, float v) { T::setDataFloat(k, v); })
        .staticMethod("setDataStr", [](Str k, Str v) { T::setDataStr(k, v); })
        .staticMethod("getDataInt", [](Str k) { return T::getDataInt(k); })
        .staticMethod("getDataFloat", [](Str k) { return T::getDataFloat(k); })
        .staticMethod("getDataStr", [](Str k) { return T::getDataStr(k); })
        .staticMethod("saveData", &T::saveData);
}

void registerWorldTools(lua::StaticClassBuilder& tools) {
    // staticField takes an address, so the constant is copied into a variable with static
    // lifetime; the address of an ordinary local would dangle once this function returned. It is
    // set on the first call and shared by later registrations.
    static const float kbSize = T::KBSIZE;
    tools.staticField("KBSIZE", &kbSize)
        .staticMethod("sampleNavMeshPosition", &T::sampleNavMeshPosition)
        .staticMethod("navMeshToMeshCollider", &T::navMeshToMeshCollider)
        .staticMethod("beginCombineMesh", &T::beginCombineMesh)
        .staticMethod("addCombineMesh", &T::addCombineMesh)
        .staticMethod("endCombineMesh", &T::endCombineMesh)
        .staticMethod("getTotalAllocatedMemory", &T::getTotalAllocatedMemory)
        .staticMethod("getTotalReservedMemory", &T::getTotalReservedMemory)
        .staticMethod("getTotalUnusedReservedMemory", &T::getTotalUnusedReservedMemory)
        .staticMethod("getSystemTimeString", &T::getSystemTimeString)
        .staticMethod("gc", &T::gc);
}

}  // namespace

// One builder is passed by reference through the four helpers, so all their names land in the
// single script class OrnEngineTools. No name is registered by two helpers, which keeps the groups
// independent of each other; a new function belongs in just one of them.
void registerEngineTools(lua_State* L) {
    lua::StaticClassBuilder tools(L, "OrnFramework", "OrnEngineTools");
    registerObjectTools(tools);
    registerSearchTools(tools);
    registerSettingTools(tools);
    registerWorldTools(tools);
}

}  // namespace orn::core_glue
