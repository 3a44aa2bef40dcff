// Lua glue: the UI toolkit's tool functions, camera, event listener and root as facades.

#include "scriptapi/lua_facade_ui.h"

#include "core/config.h"
#include "core/object.h"
#include "core/value_argument.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "lua/call.h"
#include "lua/map_stack.h"
#include "lua/object.h"
#include "lua/stack_guard.h"
#include "platform/tools.h"
#include "script/script_component.h"
#include "script/scripts.h"
#include "script/value_stack.h"
#include "scriptapi/facade_builder.h"
#include "ui/ui_event_listener.h"
#include "ui/ui_label.h"
#include "ui/ui_root.h"
#include "ui/ui_tools.h"

namespace orn::scriptapi::glue {

namespace {

using engine::SceneObject;
using ui::UIEventListener;
using ui::UIRoot;
using ui::UITools;
using SceneObjectPtr = std::shared_ptr<SceneObject>;

// Declared ahead because registerUIToolsFacade binds its address before the definition further
// down.
void fillUIFixDic();

// Reads and writes one callback slot of a listener.
template <class Slot, class Base>
void describeSlot(FacadeBuilder<UIEventListener>& b, const std::string& name, Slot Base::*slot) {
    // Gives a slot two script members: for onClick, a property onClick that reads it and a method
    // set_onClick that stores it. Base is a template parameter of its own because a pointer to an
    // inherited member has the type of the class that declares the member, which need not be
    // UIEventListener. The member pointer is captured by value, so it stays valid after this
    // function returns.
    b.property(name, [slot](const UIEventListener& l) {
         return slotDelegate(l.*slot);
     }).method("set_" + name, {"owner", "value"}, [slot](UIEventListener& l, Owner owner, const Value& value) {
        // Storing takes the owner along with the value, which a plain property setter has no
        // argument for.
        storeSlot(l.*slot, owner, value);
    });
}

// The class-wide hooks.
void describeHook(FacadeBuilder<UIEventListener>& b, const std::string& name, UIEventListener::ObjectCall& hook) {
    // Captures the hook by reference, so it must outlive the bindings. The static members of
    // UIEventListener passed below do; a local variable would not.
    b.staticProperty(name, [&hook] {
         return slotDelegate(hook);
     }).staticMethod("set_" + name, {"owner", "value"}, [&hook](Owner owner, const Value& value) {
        // Writes through the captured reference and so replaces the hook for the whole class,
        // whereas describeSlot changes a single listener.
        storeSlot(hook, owner, value);
    });
}

// Describes the listener facade: a constructor, Get, a free parameter field, two class-wide hooks
// and one pair of members for each callback slot.
void registerUIEventListenerFacade(lua_State* L) {
    FacadeBuilder<UIEventListener> b(L, "UIEventListenerEx", "ScriptBehaviourEx");
    // A listener is a component, so the constructor makes a scene object to carry it and returns
    // the component, not the object.
    b.constructor({}, [] {
         return SceneObject::create("UIEventListener")->addComponent<UIEventListener>();
     }).staticMethod("Get", {"go"}, [](const SceneObjectPtr& go) {
        // Get takes a reference, so a null object has to be stopped before it is dereferenced.
        if (!go) throw std::runtime_error("UIEventListenerEx.Get: no scene object");
        return UIEventListener::Get(*go);
    });
    // Holds a plain value of the script's choice. It is not a callback, so it is assigned directly
    // and needs neither an owner nor a delegate.
    b.field(
        "parameter", [](const UIEventListener& l) { return l.parameter; },
        [](UIEventListener& l, const Value& v) { l.parameter = v; });
    // These two pass the static members themselves; the lambdas in describeHook keep referring to
    // them after registration.
    describeHook(b, "OnAnyUIClick", UIEventListener::OnAnyUIClick);
    describeHook(b, "OnAnyUIPress", UIEventListener::OnAnyUIPress);
    // From here on, each line binds one slot of the instance. The string is the name scripts use
    // and the base of its set_ method, so changing it breaks scripts even though the C++ member
    // keeps its name.
    describeSlot(b, "onSubmit", &UIEventListener::onSubmit);
    describeSlot(b, "onClick", &UIEventListener::onClick);
    describeSlot(b, "onDoubleClick", &UIEventListener::onDoubleClick);
    describeSlot(b, "onHover", &UIEventListener::onHover);
    describeSlot(b, "onPress", &UIEventListener::onPress);
    describeSlot(b, "onSelect", &UIEventListener::onSelect);
    describeSlot(b, "onScroll", &UIEventListener::onScroll);
    describeSlot(b, "onDragStart", &UIEventListener::onDragStart);
    describeSlot(b, "onDrag", &UIEventListener::onDrag);
    describeSlot(b, "onDragOver", &UIEventListener::onDragOver);
    describeSlot(b, "onDragOut", &UIEventListener::onDragOut);
    describeSlot(b, "onDragEnd", &UIEventListener::onDragEnd);
    describeSlot(b, "onDrop", &UIEventListener::onDrop);
    describeSlot(b, "onKey", &UIEventListener::onKey);
    describeSlot(b, "onTooltip", &UIEventListener::onTooltip);
}

// Describes the root facade. Data members are bound as lambda pairs that copy the value in or out,
// and writing one does nothing beyond the assignment. Members such as activeHeight and
// activeScaling are answered by methods and have no setter. The static GetPixelSizeAdjustment
// gives 1 for a null object, a neutral factor, and does not throw.
void registerUIRootFacade(lua_State* L) {
    FacadeBuilder<UIRoot> b(L, "UIRootEx", "ScriptBehaviourEx");
    // As with the listener, a new scene object is made to carry the component.
    b.constructor({}, [] { return SceneObject::create("UI Root")->addComponent<UIRoot>(); })
        .field(
            "scalingStyle", [](const UIRoot& r) { return r.scalingStyle; },
            [](UIRoot& r, ui::Scaling v) { r.scalingStyle = v; })
        .field(
            "manualWidth", [](const UIRoot& r) { return r.manualWidth; }, [](UIRoot& r, int v) { r.manualWidth = v; })
        .field(
            "manualHeight", [](const UIRoot& r) { return r.manualHeight; },
            [](UIRoot& r, int v) { r.manualHeight = v; })
        .field(
            "minimumHeight", [](const UIRoot& r) { return r.minimumHeight; },
            [](UIRoot& r, int v) { r.minimumHeight = v; })
        .field(
            "maximumHeight", [](const UIRoot& r) { return r.maximumHeight; },
            [](UIRoot& r, int v) { r.maximumHeight = v; })
        .field(
            "fitWidth", [](const UIRoot& r) { return r.fitWidth; }, [](UIRoot& r, bool v) { r.fitWidth = v; })
        .field(
            "fitHeight", [](const UIRoot& r) { return r.fitHeight; }, [](UIRoot& r, bool v) { r.fitHeight = v; })
        .field(
            "shrinkPortraitUI", [](const UIRoot& r) { return r.shrinkPortraitUI; },
            [](UIRoot& r, bool v) { r.shrinkPortraitUI = v; })
        .property("activeHeight", &UIRoot::activeHeight)
        .property("pixelSizeAdjustment", &UIRoot::pixelSizeAdjustment)
        .field(
            "adjustByDPI", [](const UIRoot& r) { return r.adjustByDPI; }, [](UIRoot& r, bool v) { r.adjustByDPI = v; })
        .property("constraint", &UIRoot::constraint)
        .property("activeScaling", &UIRoot::activeScaling)
        .method("UpdateScale", &UIRoot::UpdateScale)
        .method("GetPixelSizeAdjustment_Int", {"height"}, &UIRoot::GetPixelSizeAdjustment_Int)
        .staticMethod("GetPixelSizeAdjustment", {"go"},
                      [](const SceneObjectPtr& go) { return go ? UIRoot::GetPixelSizeAdjustment(*go) : 1.0f; })
        .staticMethod("Broadcast", {"funcName"}, [](const std::string& name) { UIRoot::Broadcast(name); })
        .staticMethod("Broadcast", {"funcName", "param"},
                      [](const std::string& name, const Value& param) {
                          // Wraps the script's value in a local object, since Broadcast takes its
                          // parameter by pointer. The wrapper ends with this call, so a receiver
                          // must not keep the pointer.
                          const ValueArgument argument(param);
                          // The one-argument overload leaves the pointer out, so a broadcast
                          // without a parameter differs from one that carries an empty value.
                          UIRoot::Broadcast(name, &argument);
                      })
        .staticProperty(
            "list",
            [] {
                // Builds a new list for each read. To change the roots, a script has to assign a
                // whole list back through the setter.
                std::vector<std::shared_ptr<UIRoot>> all;
                // UIRoot::list gives plain pointers; each becomes a shared one, so the roots stay
                // alive while the result is in use.
                for (UIRoot* r : UIRoot::list()) all.push_back(r->sharedAs<UIRoot>());
                return all;
            },
            [](const std::vector<std::shared_ptr<UIRoot>>& roots) {
                // The list is handed over as weak pointers, so being in it does not keep a root
                // alive.
                UIRoot::setList(std::vector<std::weak_ptr<UIRoot>>(roots.begin(), roots.end()));
            });
}

// The scene object a transform or scene object id stands for (exact class), or null.
SceneObjectPtr sceneObjectOf(const ConfusedObject& target) {
    // Tries the transform first and goes from it to the object that carries it. A target that is
    // neither a transform nor a scene object, such as some other component, falls through to the
    // second lookup and gives null.
    if (auto t = target.exactly<engine::Transform>()) return t->sceneObjectPtr();
    return target.exactly<SceneObject>();
}

// Describes the static tool functions. A null argument is handled in one of three ways: functions
// that cannot give a sensible result without the object throw with their own name in the message,
// SetActive does nothing, and queries such as CalculateNextDepth or IsChild return 0 or false.
// Functions that take a plain pointer get the null passed on. Keep to the way a function already
// has, since scripts may depend on it.
void registerUIToolsFacade(lua_State* L) {
    // Stores a function and not a rectangle, so the cutout is asked for at each call and not fixed
    // at registration.
    UITools::cutoutRect = [] { return platform::Tools::GetCutoutRect(); };
    FacadeBuilder<UITools> b(L, "UIToolsEx");
    // Adds its members to the same builder before the ones below.
    describeUIToolsObjects(b);
    // Read through a lambda, so a script gets the size at the time of the read. realScreenSize
    // falls back on this same value until set_realScreenSize has stored one of its own.
    b.staticProperty("screenSize", [] { return UITools::screenSize(); })
        .staticProperty("screenSizeSafe", [] { return UITools::screenSizeSafe(); })
        .staticProperty(
            "screenPhoneSize",
            [] { return std::vector<int32_t>(UITools::screenPhoneSize.begin(), UITools::screenPhoneSize.end()); },
            [](const std::vector<int32_t>& v) {
                // std::copy writes as many elements as the list holds: a longer list would run
                // past the end of the target and a shorter one would leave old numbers in its
                // tail. Lists of five or seven are refused before anything is written.
                if (v.size() != 6) throw std::invalid_argument("screenPhoneSize takes six integers");
                std::copy(v.begin(), v.end(), UITools::screenPhoneSize.begin());
            })
        .staticProperty("realScreenSize", [] { return UITools::realScreenSize.value_or(UITools::screenSize()); })
        // A public field: its setter keeps the plain name and takes the components.
        .staticMethod("set_realScreenSize", {"value_x", "value_y"},
                      [](float x, float y) { UITools::realScreenSize = glm::vec2(x, y); })
        .staticProperty(
            "uiFixString", [] { return UITools::uiFixString; },
            [](const std::map<int32_t, std::string>& texts) { UITools::uiFixString = texts; })
        .staticMethod("LoadUIFixDic", {"type"}, &UITools::LoadUIFixDic)
        .staticMethod("GetEffectScreenScaleRatio", &UITools::GetEffectScreenScaleRatio)
        .staticMethod("FillUIFixDic", &fillUIFixDic)
        .staticMethod("GetUIFixString", {"id"},
                      [](int32_t id) -> std::optional<std::string> {
                          // Uses find because operator[] would add an empty text for an unknown
                          // id. A missing id gives an empty optional, which stays distinct from an
                          // id whose text is empty.
                          auto found = UITools::uiFixString.find(id);
                          return found == UITools::uiFixString.end() ? std::nullopt : std::optional(found->second);
                      })
        .staticMethod("GetStringLength", {"str"}, &UITools::GetStringLength)
        .staticMethod("CalculateNextDepth", {"go"},
                      [](const SceneObjectPtr& go) { return go ? UITools::CalculateNextDepth(*go) : 0; })
        .staticMethod("NormalizeDepths", &UITools::NormalizeDepths)
        .staticMethod("NormalizePanelDepths", &UITools::NormalizePanelDepths)
        .staticMethod("AddChild", {"parent"},
                      [](const SceneObjectPtr& parent) {
                          // The parent is dereferenced on the next line, so null is turned into an
                          // error that names the function.
                          if (!parent) throw std::runtime_error("UIToolsEx.AddChild: no parent");
                          return UITools::AddChild(*parent);
                      })
        .staticMethod("AddChild", {"parent", "prefab"},
                      [](const SceneObjectPtr& parent, const SceneObjectPtr& prefab) {
                          if (!parent) throw std::runtime_error("UIToolsEx.AddChild: no parent");
                          // Unlike the parent, the prefab may be null; it is passed on as a
                          // pointer and not dereferenced here.
                          return UITools::AddChild(*parent, prefab.get());
                      })
        .staticMethod("AddChild", {"parent", "undo"},
                      [](const SceneObjectPtr& parent, bool) {  // undo is the editor's
                          // The flag has no effect, so this acts like the one-argument form. It
                          // shares its argument count with the prefab overload and is told apart
                          // by the boolean.
                          if (!parent) throw std::runtime_error("UIToolsEx.AddChild: no parent");
                          return UITools::AddChild(*parent);
                      })
        .staticMethod("SetActive", {"go", "state"},
                      [](const SceneObjectPtr& go, bool state) {
                          // A null object is skipped without an error, so scripts may call this
                          // for something already gone.
                          if (go) UITools::SetActive(*go, state);
                      })
        .staticMethod("SetActive", {"confusedObjID", "state", "compatibilityMode"},
                      [](const ConfusedObject& target, bool state, bool compatibilityMode) {
                          // Accepts the id of a transform as well as of a scene object. Where
                          // sceneObjectOf finds neither, nothing happens.
                          if (auto object = sceneObjectOf(target))
                              UITools::SetActive(*object, state, compatibilityMode);
                      })
        .staticMethod("GetActive", {"confusedObjID"},
                      [](const ConfusedObject& target) {
                          // Looks for a scene object and does not go through sceneObjectOf, so the
                          // id of a transform gives false here.
                          auto object = target.exactly<SceneObject>();
                          return object && object->activeInHierarchy();
                      })
        .staticMethod(
            "IsChild", {"parent", "child"},
            [](const std::shared_ptr<engine::Transform>& parent, const std::shared_ptr<engine::Transform>& child) {
                // Both pointers are tested before they are dereferenced; if either is null, the
                // answer is false.
                return parent && child && UITools::IsChild(*parent, *child);
            })
        .staticMethod("GetChildByParent", {"parentObject"},
                      [](const SceneObjectPtr& parent) { return UITools::GetChildByParent(parent.get()); })
        .staticMethod("GetAtlasNumByParent", {"parentObject"},
                      [](const SceneObjectPtr& parent) { return UITools::GetAtlasNumByParent(parent.get()); })
        .staticMethod("GetUseAtlasNum", &UITools::GetUseAtlasNum)
        .staticMethod("GetPictureDetail", &UITools::GetPictureDetail)
        .staticMethod("GetObjectNum", [] {})
        .staticMethod("CheckLabelFont", [] {})
        .staticMethod("GetPictures", {"parentObject"},
                      [](const SceneObjectPtr& parent) { return UITools::GetPictures(parent.get()); })
        .staticMethod("SetUILabelAlignment", {"lbl", "value"},
                      [](const std::shared_ptr<ui::UILabel>& label, ui::TextAlignment value) {
                          // The label is written to directly below, so null has to end here.
                          if (!label) throw std::runtime_error("UIToolsEx.SetUILabelAlignment: no label");
                          label->alignment = value;
                      })
        .staticMethod("GetSides", {"cam"},
                      [](const std::shared_ptr<engine::Camera>& cam) {
                          // GetSides takes the camera by reference, so null cannot be passed on.
                          if (!cam) throw std::runtime_error("UIToolsEx.GetSides: no camera");
                          auto s = UITools::GetSides(*cam);
                          // Copies the fixed-size result into a vector, the list type that the
                          // other bindings here return as well.
                          return std::vector<glm::vec3>(s.begin(), s.end());
                      })
        .staticMethod("GetSides", {"cam", "depth", "relativeTo", "IsSizeSafe"},
                      [](const std::shared_ptr<engine::Camera>& cam, float depth,
                         const std::shared_ptr<engine::Transform>& relativeTo, bool safe) {
                          if (!cam) throw std::runtime_error("UIToolsEx.GetSides: no camera");
                          // relativeTo may be null and is passed on as a pointer; the camera alone
                          // is required.
                          auto s = UITools::GetSides(*cam, depth, relativeTo.get(), safe);
                          return std::vector<glm::vec3>(s.begin(), s.end());
                      })
        .staticMethod("GetWorldCorners", {"cam"}, [](const std::shared_ptr<engine::Camera>& cam) {
            if (!cam) throw std::runtime_error("UIToolsEx.GetWorldCorners: no camera");
            auto c = UITools::GetWorldCorners(*cam);
            // Same copy into a vector as in GetSides.
            return std::vector<glm::vec3>(c.begin(), c.end());
        });
}

// Fills the fixed UI texts from the script table _data_stringUIFix of the module
// "game/data/data_stringUIFix": rows {id =, s1 =}; a bad row or a repeated id fails the call
// there, keeping the rows before it. Without the table the texts stay as they were.
void fillUIFixDic() {
    // Looks the script module up at each call, so the function can be bound before a script state
    // exists.
    auto scripts = OrnObject::sGetObject<OrnScripts>(OrnConfig_Module::MODULE_SCTIPT);
    // The module or its script may be missing. Either case gives a null state, which the next line
    // reports as one error.
    lua_State* L = scripts && scripts->script() ? scripts->script()->state() : nullptr;
    if (!L) throw std::runtime_error("FillUIFixDic: no script state");
    // Set up before the first push, because the early return and the throws below leave values on
    // the Lua stack that the guard has to take off.
    lua::StackGuard guard(L);
    // Raw access to the globals goes past metatables, so a handler that reports unknown globals is
    // not triggered. The lookup of _data_stringUIFix below relies on this when the table is
    // missing.
    lua_pushliteral(L, "require");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushliteral(L, "game/data/data_stringUIFix");
    // One argument, no results: the module's return value is dropped, since the rows are read from
    // the global table. The standard require runs a module once and then answers from its cache,
    // so a second fill reads the table as it stands by then.
    lua::pcall(L, 1, 0);
    lua_pushliteral(L, "_data_stringUIFix");
    lua_rawget(L, LUA_GLOBALSINDEX);
    // Has to come before the clear below; that order is what keeps the old texts when there is no
    // table.
    if (!lua_istable(L, -1)) return;
    // An absolute index, because the pushes in the loop would shift a relative one.
    const int table = lua_gettop(L);
    // From here on the old texts are gone. An error in a later row does not bring them back.
    UITools::uiFixString.clear();
    // The raw length counts the rows of a gapless list from 1; entries under other keys are not
    // read.
    const int rows = static_cast<int>(lua_objlen(L, table));
    for (int i = 1; i <= rows; ++i) {
        // During a pass the row lies just above the table, its id above that and s1 on top.
        lua_rawgeti(L, table, i);
        if (!lua_istable(L, -1)) throw std::runtime_error("FillUIFixDic: row " + std::to_string(i) + " is not a table");
        lua_getfield(L, -1, "id");
        // Throws if id is missing or is not an integer the check accepts, so such a row adds
        // nothing.
        const auto id = lua::Stack<int32_t>::check(L, -1);
        // The id pushed before has moved the row from -1 to -2.
        lua_getfield(L, -2, "s1");
        size_t size = 0;
        // Gives null if s1 is missing, which becomes an empty text below. The size is taken along
        // so that a text with zero bytes inside is not cut short. The pointer belongs to the Lua
        // value, so the text is copied before the pop.
        const char* text = lua_tolstring(L, -1, &size);
        // emplace does not overwrite, and its second result is false for an id already present.
        // With the ids 1, 2, 2 the third row throws, while the texts of 1 and of the first 2 stay.
        if (!UITools::uiFixString.emplace(id, text ? std::string(text, size) : std::string()).second)
            throw std::runtime_error("FillUIFixDic: id " + std::to_string(id) + " is there twice (row " +
                                     std::to_string(i) + ")");
        // Takes off s1, the id and the row, leaving the table on top. Without it each row would
        // leave three values behind, and a long table would overflow the Lua stack.
        lua_pop(L, 3);
    }
}

}  // namespace

// Returns a delegate the value already holds as the same shared object, not a copy, so a change to
// it shows in both places. Another kind of value is wrapped in a new delegate with that value as
// its single entry. The caller thus gets a delegate in both cases and needs no null test.
std::shared_ptr<OrnDelegate> delegateOf(const Value& value) {
    auto delegate = value.objectAs<OrnDelegate>();
    return delegate ? delegate : std::make_shared<OrnDelegate>(Values{value});
}

// Registers the UI facades on one Lua state. The tools go first, so UITools::cutoutRect is set
// before the other facades are described.
void registerUIToolFacades(lua_State* L) {
    registerUIToolsFacade(L);
    registerUICameraFacade(L);
    registerUIEventListenerFacade(L);
    registerUIRootFacade(L);
}

}  // namespace orn::scriptapi::glue
