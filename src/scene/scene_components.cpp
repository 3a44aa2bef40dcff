/*
 * Registers the scene components under fixed names, so that they can be created from a string.
 * Each registration goes through one helper, which adds a factory and, for types that declare
 * scene fields, the field list as well. Both are stored under the same name.
 */
#include "scene/scene_components.h"

#include <memory>

#include "engine/scene/component_types.h"
#include "engine/scene/scene_fields.h"
#include "scene/bone_collector.h"
#include "scene/children_active.h"
#include "scene/circle_motion.h"
#include "scene/collier_trigger.h"
#include "scene/face_target.h"
#include "scene/find_transform_listener.h"
#include "scene/flexible_particle.h"
#include "scene/line_render_path.h"
#include "scene/orn_destroy_self.h"
#include "scene/orn_frozen.h"
#include "scene/orn_smooth_look.h"
#include "scene/orn_trigger_animation.h"
#include "scene/orn_trigger_script.h"
#include "scene/plane_track.h"
#include "scene/resource_container.h"
#include "scene/scene_trigger.h"
#include "scene/uv_move.h"

namespace orn::scene {

namespace {

// The name is passed separately from the type, and nothing here compares it with the type's
// typeName(), so keep the two strings equal when adding a component.
template <class T>
void addType(const char* name) {
    // The factory captures nothing and default-constructs, so T needs a default constructor and a
    // new component starts with its member initialisers.
    engine::ComponentTypes::add(name, [] { return std::make_shared<T>(); });
    // Checked at compile time: UVMove has sceneFields() and gets both registrations, while
    // PlaneTrack has none and gets only the factory. A misspelt sceneFields() would therefore be
    // skipped without an error.
    if constexpr (requires { T::sceneFields(); }) engine::SceneFields::declare<T>(name);
}

}  // namespace

void registerSceneComponents() {
    // Trigger volumes, timed self-destruction, freezing.
    addType<OrnTriggerScript>("OrnTriggerScript");
    addType<OrnDestroySelf>("OrnDestroySelf");
    addType<OrnFrozen>("OrnFrozen");
    addType<CollierTrigger>("CollierTrigger");
    addType<SceneTrigger>("SceneTrigger");

    // Staggered reveals, the transform finder, bones and body parts, motion.
    addType<ChildrenActive>("ChildrenActive");
    addType<FindTransformListener>("FindTransformListener");
    addType<BoneCollector>("BoneCollector");
    addType<ResourceContainer>("ResourceContainer");
    addType<CircleMotion>("CircleMotion");
    addType<OrnSmoothLook>("OrnSmoothLook");
    addType<FaceTarget>("FaceTarget");

    // The animation swap and the components on particles, lines, materials and AR planes.
    addType<OrnTriggerAnimation>("OrnTriggerAnimation");
    addType<FlexibleParticle>("FlexibleParticle");
    addType<LineRenderPath>("LineRenderPath");
    addType<UVMove>("UVMove");
    addType<PlaneTrack>("PlaneTrack");
}

}  // namespace orn::scene
