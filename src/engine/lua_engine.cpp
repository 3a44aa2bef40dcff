// Lua glue of the engine; no logic here.

#include "engine/lua_engine.h"

#include "engine/application.h"
#include "engine/gui/gui_behaviour.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/object_enumerator.h"
#include "engine/scene/routine_handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/script_behaviour.h"
#include "engine/scene/transform.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "lua/class_builder.h"
#include "lua/enumeration.h"
#include "lua/static_class_builder.h"
#include "lua/vector_stack.h"

namespace orn::engine {

namespace {

// keyCodeFromName answers None both for the key of that name and for an unknown name, so the
// spelling is checked to tell them apart. "escape" still finds Escape through the lookup that
// ignores case, but "none" throws, because only the exact "None" is let through.
KeyCode keyNamed(const std::string& name) {
    KeyCode key = keyCodeFromName(name);
    if (key == KeyCode::None && name != "None") throw std::invalid_argument("no key named '" + name + "'");
    return key;
}

// Accessors such as Transform::parent and Transform::find hand out raw pointers, while the
// bindings here return shared ones. Null is tested first because sharedAs is a member call on the
// object; a missing parent or child thus becomes an empty pointer.
template <class T>
std::shared_ptr<T> shared(T* object) {
    return object ? object->template sharedAs<T>() : nullptr;
}

// Each class is registered after the base it names, from HostObject through Object and Component
// to Behaviour; a new class belongs after its own base.
void registerSceneClasses(lua_State* L) {
    // Registered without members: it serves as the common root that the other classes name as
    // their base.
    lua::ClassBuilder<HostObject>(L, "OrnHost", "HostObject");
    lua::ClassBuilder<ObjectEnumerator>(L, "OrnHost", "ObjectEnumerator")
        .base<HostObject>()
        .method("MoveNext", &ObjectEnumerator::moveNext)
        .property("Current", &ObjectEnumerator::current)
        .method("Reset", &ObjectEnumerator::reset);
    // A lambda with no declared return type returns by value, so the name reaches the binding as a
    // copy even where the accessor gives a reference. exists, Destroy and DestroyImmediate are
    // static and take the object as an argument, not as self.
    lua::ClassBuilder<Object>(L, "Engine", "Object")
        .base<HostObject>()
        .property(
            "name", [](const Object& o) { return o.name(); }, [](Object& o, std::string n) { o.setName(n); })
        .method("GetInstanceID", &Object::instanceId)
        .method("destroyed", &Object::destroyed)
        .staticMethod("exists", [](const std::shared_ptr<Object>& o) { return Object::exists(o); })
        .staticMethod("Destroy", [](const std::shared_ptr<Object>& o) { destroy(o); })
        .staticMethod("DestroyImmediate", [](const std::shared_ptr<Object>& o) { destroyImmediate(o); });
    // New without a name creates an object called "New Game Object". activeSelf and
    // activeInHierarchy have getters only, so a script changes the state through SetActive.
    // GetComponent and AddComponent pick the component type by its name as a string.
    lua::ClassBuilder<SceneObject>(L, "Engine", "SceneObject")
        .base<Object>()
        .staticMethod(
            "New",
            [](std::optional<std::string> name) { return SceneObject::create(name.value_or("New Game Object")); })
        .staticMethod("Find", [](const std::string& name) { return SceneObject::find(name); })
        .property("transform", [](const SceneObject& o) { return o.transformPtr(); })
        .property("activeSelf", &SceneObject::activeSelf)
        .property("activeInHierarchy", &SceneObject::activeInHierarchy)
        .method("SetActive", &SceneObject::setActive)
        .property("layer", &SceneObject::layer, &SceneObject::setLayer)
        .property(
            "tag", [](const SceneObject& o) { return o.tag(); }, &SceneObject::setTag)
        .method("DontDestroyOnLoad", &SceneObject::dontDestroyOnLoad)
        .method("GetComponent", [](const SceneObject& o, const std::string& type) { return o.getComponent(type); })
        .method("AddComponent", [](SceneObject& o, const std::string& type) { return o.addComponent(type); });
    // Component::transform returns a reference, so its address goes through shared() to become an
    // owning pointer. typeName is wrapped in a std::string to give the binding a string of its
    // own.
    lua::ClassBuilder<Component>(L, "Engine", "Component")
        .base<Object>()
        .property("sceneObject", [](const Component& c) { return c.sceneObjectPtr(); })
        .property("transform", [](const Component& c) { return shared(&c.transform()); })
        .property("typeName", [](const Component& c) { return std::string(c.typeName()); });
    // enabled can be assigned; isActiveAndEnabled is registered with a getter alone, so scripts
    // can only read it.
    lua::ClassBuilder<Behaviour>(L, "Engine", "Behaviour")
        .base<Component>()
        .property("enabled", &Behaviour::enabled, &Behaviour::setEnabled)
        .property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled);
    // ScriptBehaviour, GuiBehaviour and RoutineHandle add no members of their own. Registering
    // them ties each type to its base, through which the two behaviours get enabled and the
    // Component and Object members.
    lua::ClassBuilder<ScriptBehaviour>(L, "Engine", "ScriptBehaviour").base<Behaviour>();
    lua::ClassBuilder<GuiBehaviour>(L, "Engine", "GuiBehaviour").base<Behaviour>();
    lua::ClassBuilder<RoutineHandle>(L, "OrnHost", "RoutineHandle").base<HostObject>();
    // parent has no setter; a script moves a transform through SetParent, which takes the new
    // parent as a raw pointer and passes it on as it is. childCount, GetChild and Find are how a
    // script walks down the tree.
    lua::ClassBuilder<Transform>(L, "Engine", "Transform")
        .base<Component>()
        .property("parent", [](const Transform& t) { return shared(t.parent()); })
        .method("SetParent", [](Transform& t, Transform* parent) { t.setParent(parent); })
        .property("childCount", &Transform::childCount)
        .method("GetChild", [](const Transform& t, int i) { return shared(t.child(i)); })
        .method("Find", [](const Transform& t, const std::string& path) { return shared(t.find(path)); })
        .property("position", &Transform::position, &Transform::setPosition)
        .property("rotation", &Transform::rotation, &Transform::setRotation)
        .property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
        .property("localRotation", &Transform::localRotation, &Transform::setLocalRotation)
        .property("localScale", &Transform::localScale, &Transform::setLocalScale);
}

}  // namespace

// The scene classes must come first, because the later groups build on them: registerAnimation
// alone names Object, HostObject and Behaviour as bases. The static classes at the end have no
// base and depend on none of the groups.
void registerEngineClasses(lua_State* L) {
    registerSceneClasses(L);
    glue::registerMeshes(L);
    glue::registerAnimation(L);
    glue::registerComputeBuffer(L);
    registerEngineAssetClasses(L);
    glue::registerCameraTargets(L);
    glue::registerPhysics(L);
    glue::registerEffects(L);
    glue::registerAr(L);
    // Each getter asks settings() when it runs, not at registration, and returns a copy of the
    // field. quit without a code passes 0.
    lua::StaticClassBuilder(L, "Engine", "Application")
        .staticMethod("quit", [](std::optional<int> code) { Application::quit(code.value_or(0)); })
        .staticProperty("persistentDataPath", [] { return Application::settings().persistentDataPath; })
        .staticProperty("streamingAssetsPath", [] { return Application::settings().streamingAssetsPath; })
        .staticProperty("dataPath", [] { return Application::settings().dataPath; })
        .staticProperty("isEditor", [] { return Application::settings().isEditor; })
        .staticProperty("version", [] { return Application::settings().version; })
        .staticProperty("identifier", [] { return Application::settings().identifier; })
        .staticProperty("companyName", [] { return Application::settings().companyName; })
        .staticProperty("productName", [] { return Application::settings().productName; })
        .staticMethod("OpenURL", [](std::string url) { Application::openURL(std::move(url)); });
    // Only timeScale takes a setter; the other values are read-only to scripts.
    lua::StaticClassBuilder(L, "Engine", "Time")
        .staticProperty("deltaTime", &Time::deltaTime)
        .staticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime)
        .staticProperty("timeScale", &Time::timeScale, &Time::setTimeScale)
        .staticProperty("frameCount", &Time::frameCount)
        .staticProperty("time", &Time::time)
        .staticProperty("unscaledTime", &Time::unscaledTime)
        .staticProperty("realtimeSinceStartup", &Time::realtimeSinceStartup);
    // Assigning fullScreen goes through setResolution with the current size, since that call takes
    // size and mode together: on a 1280 by 720 screen, setting it to true calls
    // setResolution(1280, 720, true). width and height have getters only, so a new size needs
    // SetResolution.
    lua::StaticClassBuilder(L, "Engine", "Screen")
        .staticProperty("width", &Screen::width)
        .staticProperty("height", &Screen::height)
        .staticProperty("fullScreen", &Screen::fullScreen,
                        [](bool full) { Screen::setResolution(Screen::width(), Screen::height(), full); })
        .staticMethod("SetResolution", &Screen::setResolution);
    // Keys go by name ("Escape", "A", "F1").
    lua::StaticClassBuilder(L, "Engine", "Input")
        .staticMethod("GetKeyDown", [](const std::string& k) { return Input::getKeyDown(keyNamed(k)); })
        .staticMethod("GetKey", [](const std::string& k) { return Input::getKey(keyNamed(k)); })
        .staticMethod("GetKeyUp", [](const std::string& k) { return Input::getKeyUp(keyNamed(k)); })
        .staticMethod("injectKeyDown", [](const std::string& k) { Input::injectKeyDown(keyNamed(k)); })
        .staticMethod("injectKeyUp", [](const std::string& k) { Input::injectKeyUp(keyNamed(k)); })
        .staticMethod("injectTouch",
                      [](int fingerId, float x, float y, int phase) {
                          // The phase arrives as a plain int, and an unchecked cast could give a
                          // TouchPhase that matches no enumerator. The upper bound holds only
                          // while Canceled is the enumerator with the highest value.
                          if (phase < 0 || phase > static_cast<int>(TouchPhase::Canceled))
                              throw std::invalid_argument("no touch phase " + std::to_string(phase));
                          // The script passes x and y as two numbers, and the braces build the
                          // position from them, as in injectTap and injectMousePosition below.
                          Input::injectTouch(fingerId, {x, y}, static_cast<TouchPhase>(phase));
                      })
        .staticMethod("injectTap",
                      [](float x, float y) {
                          Input::injectTap({x, y});
                      })
        .staticMethod("injectMousePosition",
                      [](float x, float y) {
                          Input::injectMousePosition({x, y});
                      })
        .staticMethod("injectMouseScroll", [](float delta) { Input::injectMouseScroll(delta); })
        .staticMethod("injectMouseButton",
                      [](int button, bool down) {
                          // Accepts 0, 1 and 2, in step with Mouse0 to Mouse2 in KeyCode; 3 throws
                          // "no mouse button 3".
                          if (button < 0 || button > 2)
                              throw std::invalid_argument("no mouse button " + std::to_string(button));
                          Input::injectMouseButton(button, down);
                      })
        .staticProperty("mousePosition", &Input::mousePosition)
        .staticProperty("mouseScrollDelta", &Input::mouseScrollDelta)
        .staticMethod("GetMouseButtonDown", &Input::getMouseButtonDown)
        .staticMethod("GetMouseButton", &Input::getMouseButton)
        .staticMethod("GetMouseButtonUp", &Input::getMouseButtonUp)
        .staticProperty("touchCount", [] { return static_cast<int>(Input::touches().size()); })
        .staticMethod("GetTouch", [](int index) {
            const auto& touches = Input::touches();
            // The index counts from 0, not from 1 as Lua sequences do: with two touches, 0 and 1
            // are valid and 2 throws. The size is cast to int so that both sides of the comparison
            // are signed.
            if (index < 0 || index >= static_cast<int>(touches.size()))
                throw std::out_of_range("no touch " + std::to_string(index) + " in this frame");
            const Touch& t = touches[static_cast<std::size_t>(index)];
            // make_tuple copies the values, so the result does not refer to the touch list. The
            // phase goes out as an int to be compared with the numbers in the TouchPhase table.
            return std::make_tuple(t.fingerId, t.position, static_cast<int>(t.phase));
        });
    // These numbers are written out by hand and must match the C++ TouchPhase, since injectTouch
    // casts a script's number straight to that enum and GetTouch casts it back.
    lua::enumeration(L, "Engine", "TouchPhase",
                     {{"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}, {"Canceled", 4}});
    // Log takes the message as a view and copies it in write before storing it or calling
    // listeners, so the string needs to live only for the call.
    lua::StaticClassBuilder(L, "Engine", "Debug")
        .staticMethod("Log", [](const std::string& m) { Log::info(m); })
        .staticMethod("LogWarning", [](const std::string& m) { Log::warning(m); })
        .staticMethod("LogError", [](const std::string& m) { Log::error(m); });
}

}  // namespace orn::engine
