// Lua glue of the scene components; no logic here.

#include "scene/lua_scene.h"

#include <optional>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "lua/class_builder.h"
#include "lua/quad_stack.h"
#include "lua/vector_stack.h"
#include "scene/bone_collector.h"
#include "scene/children_active.h"
#include "scene/circle_motion.h"
#include "scene/collier_trigger.h"
#include "scene/face_target.h"
#include "scene/find_transform_listener.h"
#include "scene/flexible_particle.h"
#include "scene/line_render_path.h"
#include "scene/orn_animation.h"
#include "scene/orn_bezier.h"
#include "scene/orn_camera_transformer.h"
#include "scene/orn_destroy_self.h"
#include "scene/orn_frozen.h"
#include "scene/orn_smooth_look.h"
#include "scene/orn_trigger_animation.h"
#include "scene/orn_trigger_script.h"
#include "scene/plane_track.h"
#include "scene/resource_container.h"
#include "scene/scene_components.h"
#include "scene/scene_object_pool.h"
#include "scene/scene_trigger.h"
#include "scene/uv_move.h"
#include "script/value_stack.h"

namespace orn::scene {

namespace {

// A delegate as the scripts hand one over, or a callable wrapped in a new one; nil clears.
std::shared_ptr<OrnDelegate> delegateFrom(const Value& value) {
    // A null pointer is how the components mark that no callback is set: CircleMotion and
    // FindTransformListener test theirs before each call, so assigning nil from a script switches
    // the callback off.
    if (value.isNil()) return nullptr;
    // The script's own delegate is shared, not copied. The cast yields null for a null object or
    // one of another type, and the value is then wrapped below.
    if (auto held = std::dynamic_pointer_cast<OrnDelegate>(value.object())) return held;
    // Each call makes a new delegate, even for a function handed over before, so what a script
    // reads back from a property such as onFinish is this delegate and not the function it
    // assigned.
    return std::make_shared<OrnDelegate>(Values{value});
}

Values valuesOf(const std::vector<Value>& list) { return Values(list.begin(), list.end()); }

using TransformPtr = std::shared_ptr<engine::Transform>;
using ObjectPtr = std::shared_ptr<engine::SceneObject>;

// Declared ahead because registerSceneClasses() calls these three before their definitions, which
// sit in the same unnamed namespace, reopened further down.
void registerRevealFinderAndBones(lua_State* L);
void registerMotion(lua_State* L);
void registerAnimationAndEffectComponents(lua_State* L);

}  // namespace

// Binds some classes itself, then calls three helpers for the rest. The strings given to
// ClassBuilder are the names scripts use, so a C++ member can be renamed while its string stays,
// but changing a string breaks the scripts that use it.
void registerSceneClasses(lua_State* L) {
    registerSceneComponents();

    lua::ClassBuilder<OrnTriggerScript>(L, "OrnFramework", "OrnTriggerScript")
        .base<engine::Behaviour>()
        .fields(OrnTriggerScript::sceneFields());
    lua::ClassBuilder<OrnFrozen>(L, "OrnFramework", "OrnFrozen")
        .base<engine::Behaviour>()
        .fields(OrnFrozen::sceneFields());
    // action() receives the optional time as it came, so a missing time stays distinct from 0.
    // mDestroyCall needs its own setter because scripts may assign a function, a delegate or nil,
    // which delegateFrom() turns into the one type the member holds.
    lua::ClassBuilder<OrnDestroySelf>(L, "OrnFramework", "OrnDestroySelf")
        .base<engine::Behaviour>()
        .method("action", [](OrnDestroySelf& d, std::optional<float> time) { d.action(time); })
        .method("pause", &OrnDestroySelf::pause)
        .method("resume", &OrnDestroySelf::resume)
        .fields(OrnDestroySelf::sceneFields())
        .property(
            "mDestroyCall", [](const OrnDestroySelf& d) { return d.mDestroyCall; },
            [](OrnDestroySelf& d, Value v) { d.mDestroyCall = delegateFrom(v); });
    // Callbacks go in as plain values and not through delegateFrom(): removal looks for an entry
    // equal to what was added, and a delegate freshly made for each call would not be the one
    // stored.
    lua::ClassBuilder<CollierTrigger>(L, "", "CollierTrigger")
        .base<engine::Behaviour>()
        .method("AddEnterCallback", [](CollierTrigger& t, Value f) { t.AddEnterCallback(f); })
        .method("RemoveEnterCallback", [](CollierTrigger& t, Value f) { t.RemoveEnterCallback(f); })
        .fields(CollierTrigger::sceneFields());
    lua::ClassBuilder<SceneTrigger>(L, "", "SceneTrigger")
        .base<engine::Behaviour>()
        .method("AddCallback", [](SceneTrigger& t, Value f) { t.AddCallback(f); })
        .method("RemoveCallback", [](SceneTrigger& t, Value f) { t.RemoveCallback(f); })
        .property("callbacks",
                  [](const SceneTrigger& t) {
                      // An absent list comes out as nullopt, which differs from a list that is
                      // there but has no entries. The test also guards the dereference.
                      return t.callbacks ? std::optional(valuesOf(t.callbacks->callables())) : std::nullopt;
                  })
        .fields(SceneTrigger::sceneFields());
    // Built on HostObject and not on Behaviour, with a factory through which scripts make a pool.
    // The flags of ResetUseList and Destroy count as false when left out, and both counts are
    // taken at the moment of reading.
    lua::ClassBuilder<SceneObjectPool>(L, "", "SceneObjectPool")
        .base<HostObject>()
        .factory(
            [](std::shared_ptr<engine::SceneObject> templateObject, std::shared_ptr<engine::Transform> cacheParent) {
                return std::make_shared<SceneObjectPool>(std::move(templateObject), std::move(cacheParent));
            })
        .method("PreInstantiate", &SceneObjectPool::PreInstantiate)
        .method("GetGo", [](SceneObjectPool& p, std::shared_ptr<engine::Transform> parent) { return p.GetGo(parent); })
        .method("PutGo", &SceneObjectPool::PutGo)
        .method("ResetUseList",
                [](SceneObjectPool& p, std::optional<bool> reset) { p.ResetUseList(reset.value_or(false)); })
        .method("ResetListData", &SceneObjectPool::ResetListData)
        .method("Destroy", [](SceneObjectPool& p, std::optional<bool> used) { p.Destroy(used.value_or(false)); })
        .property("_template", [](const SceneObjectPool& p) { return p._template; })
        .property("_cacheParent", [](const SceneObjectPool& p) { return p._cacheParent; })
        .property("cachedCount", [](const SceneObjectPool& p) { return static_cast<int>(p._cacheList.size()); })
        .property("usedCount", [](const SceneObjectPool& p) { return static_cast<int>(p._useList.size()); });

    registerRevealFinderAndBones(L);
    registerMotion(L);
    registerAnimationAndEffectComponents(L);
}

namespace {

void registerRevealFinderAndBones(lua_State* L) {
    lua::ClassBuilder<ChildrenActive>(L, "", "ChildrenActive")
        .base<engine::Behaviour>()
        .fields(ChildrenActive::sceneFields())
        .property("childrenList",
                  [](const ChildrenActive& c) {
                      // The component holds weak pointers, so each is locked and those whose
                      // object is gone are dropped: three entries with one expired give a list of
                      // two. The order is kept, so the result runs in the order of the reveal.
                      std::vector<ObjectPtr> left;
                      for (const auto& weak : c.childrenList)
                          if (auto object = weak.lock()) left.push_back(object);
                      return left;
                  })
        .property("timer", [](const ChildrenActive& c) { return c.timer; });
    using Finder = FindTransformListener;
    // m_findRoot is stored weakly: assigning it from a script does not keep the object alive, and
    // the getter yields a null pointer once the object is gone. Changing it does not start a
    // search, which needs m_dirty set and a call of RunFind.
    lua::ClassBuilder<Finder>(L, "", "FindTransformListener")
        .base<engine::Behaviour>()
        .fields(Finder::sceneFields())
        .method("InitFindParams",
                [](Finder& f, ObjectPtr obj, std::string path, Value call, std::optional<glm::vec4> area) {
                    // A missing area becomes all zeros, the value inArea() takes as no limit, so a
                    // call without one reports every found transform as inside.
                    f.InitFindParams(std::move(obj), std::move(path), delegateFrom(call), area.value_or(glm::vec4(0)));
                })
        .method("SetFindListen", [](Finder& f, Value call) { f.SetFindListen(delegateFrom(call)); })
        .method("SetFindPath", [](Finder& f, ObjectPtr obj, std::string path) { f.SetFindPath(obj, std::move(path)); })
        .method("SetFindRect", &Finder::SetFindRect)
        .method("SetDirty", &Finder::SetDirty)
        .method("SetUpdateListen", [](Finder& f, Value call) { f.SetUpdateListen(delegateFrom(call)); })
        .method("Reset", &Finder::Reset)
        .method("RunFind", [](Finder& f, TransformPtr target) { f.RunFind(std::move(target)); })
        .property(
            "m_findRoot", [](const Finder& f) { return f.m_findRoot.lock(); },
            [](Finder& f, ObjectPtr root) { f.m_findRoot = root; })
        .property("m_targetObj", [](const Finder& f) { return f.m_targetObj.lock(); })
        .property("m_missCheck", [](const Finder& f) { return f.m_missCheck; });
    // The setter goes through setBoneList() so that the name index is rebuilt with the list;
    // writing the member directly would leave boneDic describing the old bones. Null entries stay
    // in boneList but have no place in boneDic, so the two can differ in size.
    lua::ClassBuilder<BoneCollector>(L, "", "BoneCollector")
        .base<engine::Behaviour>()
        .property("boneList", &BoneCollector::boneList,
                  [](BoneCollector& b, std::vector<TransformPtr> bones) { b.setBoneList(std::move(bones)); })
        .property("boneDic", &BoneCollector::boneDic);
    using Container = ResourceContainer;
    using Renderer = std::shared_ptr<engine::SkinnedMeshRenderer>;
    lua::ClassBuilder<Container>(L, "", "ResourceContainer")
        .base<engine::Behaviour>()
        .field("skeleton", &Container::skeleton)
        .field("mesh", &Container::mesh)
        .field("texture", &Container::texture)
        .property(
            "ambient", [](const Container& c) { return lua::Color{c.ambient}; },
            [](Container& c, lua::Color v) { c.ambient = v.v; })
        .property(
            "diffuse", [](const Container& c) { return lua::Color{c.diffuse}; },
            [](Container& c, lua::Color v) { c.diffuse = v.v; })
        .property(
            "sky", [](const Container& c) { return lua::Color{c.sky}; },
            [](Container& c, lua::Color v) { c.sky = v.v; })
        .property("bones", [](const Container& c) { return c.bones; })
        .overloads(
            "ApplyToRenderer",
            [](Container& c, Renderer smr, std::shared_ptr<BoneCollector> collector) {
                return c.ApplyToRenderer(smr, collector);
            },
            [](Container& c, Renderer smr, std::optional<Container::BoneTable> table) {
                // The table lives in this lambda's parameter, so the pointer is good only until
                // the call returns and ApplyToRenderer must not keep it. Without a table it gets
                // null.
                return c.ApplyToRenderer(smr, table ? &*table : nullptr);
            });
}

void registerMotion(lua_State* L) {
    // Scripts steer by the methods, because a move sets cacheAngle, changeValue, isSpring and
    // playTime together. A new center or radius shows only when place() next runs, such as in a
    // move or a restart.
    lua::ClassBuilder<CircleMotion>(L, "", "CircleMotion")
        .base<engine::Behaviour>()
        .fields(CircleMotion::sceneFields())
        .method("ResetCount", &CircleMotion::ResetCount)
        .method("Restart", &CircleMotion::Restart)
        .method("MoveToIndex", &CircleMotion::MoveToIndex)
        .method("SetToIndex", &CircleMotion::SetToIndex)
        .property("playTime", [](const CircleMotion& c) { return c.playTime; })
        .property("degrees", [](const CircleMotion& c) { return c.degrees; })
        .property("isPlaying", [](const CircleMotion& c) { return c.isPlaying; })
        .property("count", [](const CircleMotion& c) { return c.count; })
        .property("lastIndex", [](const CircleMotion& c) { return c.lastIndex; })
        .property("isSpring", [](const CircleMotion& c) { return c.isSpring; })
        .property("midValue", [](const CircleMotion& c) { return c.midValue; })
        .property(
            "onFinish", [](const CircleMotion& c) { return c.onFinish; },
            [](CircleMotion& c, Value v) { c.onFinish = delegateFrom(v); });
    lua::ClassBuilder<OrnSmoothLook>(L, "OrnFramework", "OrnSmoothLook")
        .base<engine::Behaviour>()
        .fields(OrnSmoothLook::sceneFields())
        .field("target", &OrnSmoothLook::target)
        .field("watchTarget", &OrnSmoothLook::watchTarget)
        .property("curValus", [](const OrnSmoothLook& s) { return s.curValus; })
        .property("curCenter", [](const OrnSmoothLook& s) { return s.curCenter; })
        .method("resetRotation", &OrnSmoothLook::resetRotation)
        .method("updateImmediate", &OrnSmoothLook::updateImmediate);
    using Point = glm::vec3;
    // GetPointAtTime has two forms: one works on an object and takes only t, the other takes t and
    // all four points and needs no object. The points stay writable after the curve is made.
    lua::ClassBuilder<OrnBezier>(L, "OrnFramework", "OrnBezier")
        .base<HostObject>()
        .factory([](Point p0, Point p1, Point p2, Point p3) { return std::make_shared<OrnBezier>(p0, p1, p2, p3); })
        .field("p0", &OrnBezier::p0)
        .field("p1", &OrnBezier::p1)
        .field("p2", &OrnBezier::p2)
        .field("p3", &OrnBezier::p3)
        .overloads(
            "GetPointAtTime", [](OrnBezier& b, float t) { return b.GetPointAtTime(t); },
            [](float t, Point p0, Point p1, Point p2, Point p3) {
                return OrnBezier::GetPointAtTime(t, p0, p1, p2, p3);
            });
    lua::ClassBuilder<OrnCameraTransformer>(L, "OrnFramework", "OrnCameraTransformer")
        .staticMethod("tranformCamera", [](std::shared_ptr<engine::Camera> src, std::shared_ptr<engine::Camera> dest,
                                           TransformPtr srcObj, std::optional<Point> offsetPos) {
            // srcObj is dereferenced, so a null one must be stopped here; the call then does
            // nothing and raises no error. The cameras go on as raw pointers, null included, and a
            // missing offset becomes the zero vector.
            if (srcObj)
                OrnCameraTransformer::tranformCamera(src.get(), dest.get(), *srcObj, offsetPos.value_or(Point(0)));
        });
    // Clearing target hands control back to defaultMain: with it set, the next update() takes the
    // main camera and the one after turns toward it. rotateVec is a result of update(), so it has
    // no setter.
    lua::ClassBuilder<FaceTarget>(L, "", "FaceTarget")
        .base<engine::Behaviour>()
        .fields(FaceTarget::sceneFields())
        .field("target", &FaceTarget::target)
        .property("rotateVec", [](const FaceTarget& f) { return f.rotateVec; });
}

// The animation components and the effect, line and AR components on the engine's pieces.
void registerAnimationAndEffectComponents(lua_State* L) {
    using engine::playModeOf;
    using engine::queueModeOf;
    // Static, so that the lambdas below can use it without a capture: value_or() takes its
    // argument by reference, which a plain local constant would not allow uncaptured.
    static constexpr float kFade = engine::Animation::kFadeLength;

    lua::ClassBuilder<OrnAnimation>(L, "OrnFramework", "OrnAnimation")
        .base<HostObject>()
        // Over a legacy animation component or an animator; nil logs the legacy form's error.
        .factory([](std::shared_ptr<engine::Behaviour> component) {
            if (auto animator = std::dynamic_pointer_cast<engine::Animator>(component))
                return std::make_shared<OrnAnimation>(std::move(animator));
            // This cast gives a typed null for a component that is neither kind, and the pointer
            // type alone picks the constructor, so such a component ends up like nil.
            return std::make_shared<OrnAnimation>(std::dynamic_pointer_cast<engine::Animation>(component));
        })
        .staticMethod("FromAnimator",
                      [](std::shared_ptr<engine::Animator> a) { return std::make_shared<OrnAnimation>(std::move(a)); })
        .method("playAnimation", &OrnAnimation::playAnimation)
        .method("playAnimationQueued",
                [](OrnAnimation& o, const std::string& name, std::optional<int> queue, std::optional<int> mode) {
                    // Scripts pass the modes as plain integers; queueModeOf() and playModeOf()
                    // turn them into the engine's types, and a missing one counts as 0.
                    return o.playAnimationQueued(name, queueModeOf(queue.value_or(0)), playModeOf(mode.value_or(0)));
                })
        .method("animationExist", &OrnAnimation::animationExist)
        .method("setSpeed",
                [](OrnAnimation& o, float speed, std::optional<std::string> name) {
                    // The two C++ overloads are chosen by whether a name was given at all; an
                    // empty string counts as a name and goes to the first.
                    if (name)
                        o.setSpeed(speed, *name);
                    else
                        o.setSpeed(speed);
                })
        .method("crossFade",
                [](OrnAnimation& o, const std::string& name, std::optional<float> fade, std::optional<int> mode) {
                    o.crossFade(name, fade.value_or(kFade), playModeOf(mode.value_or(0)));
                })
        .method("crossFadeQueued",
                [](OrnAnimation& o, const std::string& name, std::optional<float> fade, std::optional<int> queue,
                   std::optional<int> mode) {
                    // The optional arguments are positional: fade, then queue, then mode. In
                    // crossFade() mode comes directly after fade, so the third argument means
                    // something different in the two.
                    return o.crossFadeQueued(name, fade.value_or(kFade), queueModeOf(queue.value_or(0)),
                                             playModeOf(mode.value_or(0)));
                })
        .method("getAniLength", &OrnAnimation::getAniLength)
        .method("getAniLoop", &OrnAnimation::getAniLoop)
        .method("isPlaying", &OrnAnimation::isPlaying)
        .method("getAnimationState", &OrnAnimation::getAnimationState)
        .method("getBone",
                [](const OrnAnimation& o, std::optional<std::string> path) { return o.getBone(path.value_or("")); })
        .method("setLayerAndWeight",
                [](OrnAnimation& o, const std::string& name, int layer, int weight, int blend) {
                    o.setLayerAndWeight(name, layer, weight, engine::blendModeOf(blend));
                })
        .method("resetLayer", &OrnAnimation::resetLayer)
        .method("stopLayerLoopAnim", &OrnAnimation::stopLayerLoopAnim)
        .property("mAnimation", &OrnAnimation::mAnimation)
        .property("mAnimator", &OrnAnimation::mAnimator);
    lua::ClassBuilder<OrnTriggerAnimation>(L, "OrnFramework", "OrnTriggerAnimation")
        .base<engine::Behaviour>()
        .method("play", &OrnTriggerAnimation::play)
        .method("reset", &OrnTriggerAnimation::reset)
        .fields(OrnTriggerAnimation::sceneFields())
        .field("animator", &OrnTriggerAnimation::animator)
        .field("ani", &OrnTriggerAnimation::ani)
        .property("mPlayed", [](const OrnTriggerAnimation& t) { return t.mPlayed; });
    // There are no members to bind: the scaling happens in awake(), with nothing for a script to
    // set or call.
    lua::ClassBuilder<FlexibleParticle>(L, "", "FlexibleParticle").base<engine::Behaviour>();
    // Target and Follow are not in sceneFields(), so they are bound singly. They can be assigned
    // in either order, since update() does nothing until both exist. mLine and mTiling are worked
    // out by the component and have getters only.
    lua::ClassBuilder<LineRenderPath>(L, "", "LineRenderPath")
        .base<engine::Behaviour>()
        .field("Target", &LineRenderPath::Target)
        .field("Follow", &LineRenderPath::Follow)
        .fields(LineRenderPath::sceneFields())
        .property("mLine", [](const LineRenderPath& p) { return p.mLine; })
        .property("mTiling", [](const LineRenderPath& p) { return p.mTiling; });
    lua::ClassBuilder<UVMove>(L, "", "UVMove")
        .base<engine::Behaviour>()
        .fields(UVMove::sceneFields())
        .property("mesh", [](const UVMove& u) { return u.mesh; })
        .property("mat", [](const UVMove& u) { return u.mat; });
    // Scripts get the anchor's identifier and not the anchor itself; the null test has to come
    // before the member access.
    lua::ClassBuilder<PlaneTrack>(L, "", "PlaneTrack")
        .base<engine::Behaviour>()
        .field("ArModel", &PlaneTrack::ArModel)
        // The identifier of the tracked plane anchor, nil when there is none.
        .property("anchor",
                  [](const PlaneTrack& p) { return p.anchor ? std::optional(p.anchor->identifier) : std::nullopt; });
}

}  // namespace

}  // namespace orn::scene
