// Lua glue: the UI toolkit's tool functions, camera, event listener and root as facades.

#include "scriptapi/lua_facade_ui.h"

#include "core/config.h"
#include "core/object.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "lua/call.h"
#include "lua/object.h"
#include "lua/stack_guard.h"
#include "platform/tools.h"
#include "script/script_component.h"
#include "script/scripts.h"
#include "script/value_stack.h"
#include "scriptapi/facade_builder.h"
#include "ui/ui_event_listener.h"
#include "ui/ui_root.h"
#include "ui/ui_tools.h"

namespace orn::scriptapi::glue {

namespace {

using engine::SceneObject;
using ui::UIEventListener;
using ui::UIRoot;
using ui::UITools;
using SceneObjectPtr = std::shared_ptr<SceneObject>;

void fillUIFixDic();

// Reads and writes one callback slot of a listener.
template <class Slot, class Base>
void describeSlot(FacadeBuilder<UIEventListener>& b, const std::string& name, Slot Base::*slot) {
    b.property(name, [slot](const UIEventListener& l) {
         return slotDelegate(l.*slot);
     }).method("set_" + name, {"owner", "value"}, [slot](UIEventListener& l, Owner owner, const Value& value) {
        storeSlot(l.*slot, owner, value);
    });
}

// The class-wide hooks.
void describeHook(FacadeBuilder<UIEventListener>& b, const std::string& name, UIEventListener::ObjectCall& hook) {
    b.staticProperty(name, [&hook] {
         return slotDelegate(hook);
     }).staticMethod("set_" + name, {"owner", "value"}, [&hook](Owner owner, const Value& value) {
        storeSlot(hook, owner, value);
    });
}

void registerUIEventListenerFacade(lua_State* L) {
    FacadeBuilder<UIEventListener> b(L, "UIEventListenerEx", "ScriptBehaviourEx");
    b.constructor({}, [] {
         return SceneObject::create("UIEventListener")->addComponent<UIEventListener>();
     }).staticMethod("Get", {"go"}, [](const SceneObjectPtr& go) {
        if (!go) throw std::runtime_error("UIEventListenerEx.Get: no scene object");
        return UIEventListener::Get(*go);
    });
    b.field(
        "parameter", [](const UIEventListener& l) { return l.parameter; },
        [](UIEventListener& l, const Value& v) { l.parameter = v; });
    describeHook(b, "OnAnyUIClick", UIEventListener::OnAnyUIClick);
    describeHook(b, "OnAnyUIPress", UIEventListener::OnAnyUIPress);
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

void registerUIRootFacade(lua_State* L) {
    FacadeBuilder<UIRoot> b(L, "UIRootEx", "ScriptBehaviourEx");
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
        .method("UpdateScale", &UIRoot::UpdateScale);
}

void registerUIToolsFacade(lua_State* L) {
    UITools::cutoutRect = [] { return platform::Tools::GetCutoutRect(); };
    FacadeBuilder<UITools> b(L, "UIToolsEx");
    b.staticProperty("screenSize", [] { return UITools::screenSize(); })
        .staticProperty("screenSizeSafe", [] { return UITools::screenSizeSafe(); })
        .staticProperty(
            "screenPhoneSize",
            [] { return std::vector<int32_t>(UITools::screenPhoneSize.begin(), UITools::screenPhoneSize.end()); },
            [](const std::vector<int32_t>& v) {
                if (v.size() != 6) throw std::invalid_argument("screenPhoneSize takes six integers");
                std::copy(v.begin(), v.end(), UITools::screenPhoneSize.begin());
            })
        .staticProperty(
            "realScreenSize", [] { return UITools::realScreenSize.value_or(UITools::screenSize()); },
            [](glm::vec2 v) { UITools::realScreenSize = v; })
        .staticMethod("GetEffectScreenScaleRatio", &UITools::GetEffectScreenScaleRatio)
        .staticMethod("FillUIFixDic", &fillUIFixDic)
        .staticMethod("GetUIFixString", {"id"},
                      [](int32_t id) -> std::optional<std::string> {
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
                          if (!parent) throw std::runtime_error("UIToolsEx.AddChild: no parent");
                          return UITools::AddChild(*parent);
                      })
        .staticMethod("AddChild", {"parent", "prefab"},
                      [](const SceneObjectPtr& parent, const SceneObjectPtr& prefab) {
                          if (!parent) throw std::runtime_error("UIToolsEx.AddChild: no parent");
                          return UITools::AddChild(*parent, prefab.get());
                      })
        .staticMethod("SetActive", {"go", "state"},
                      [](const SceneObjectPtr& go, bool state) {
                          if (go) UITools::SetActive(*go, state);
                      })
        .staticMethod("GetActive", {"go"}, [](const SceneObjectPtr& go) { return go && go->activeInHierarchy(); })
        .staticMethod(
            "IsChild", {"parent", "child"},
            [](const std::shared_ptr<engine::Transform>& parent, const std::shared_ptr<engine::Transform>& child) {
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
        .staticMethod("GetSides", {"cam"},
                      [](const std::shared_ptr<engine::Camera>& cam) {
                          if (!cam) throw std::runtime_error("UIToolsEx.GetSides: no camera");
                          auto s = UITools::GetSides(*cam);
                          return std::vector<glm::vec3>(s.begin(), s.end());
                      })
        .staticMethod("GetSides", {"cam", "depth", "relativeTo", "IsSizeSafe"},
                      [](const std::shared_ptr<engine::Camera>& cam, float depth,
                         const std::shared_ptr<engine::Transform>& relativeTo, bool safe) {
                          if (!cam) throw std::runtime_error("UIToolsEx.GetSides: no camera");
                          auto s = UITools::GetSides(*cam, depth, relativeTo.get(), safe);
                          return std::vector<glm::vec3>(s.begin(), s.end());
                      })
        .staticMethod("GetWorldCorners", {"cam"}, [](const std::shared_ptr<engine::Camera>& cam) {
            if (!cam) throw std::runtime_error("UIToolsEx.GetWorldCorners: no camera");
            auto c = UITools::GetWorldCorners(*cam);
            return std::vector<glm::vec3>(c.begin(), c.end());
        });
}

// Fills the fixed UI texts from the script table _data_stringUIFix of the module
// "game/data/data_stringUIFix": rows {id =, s1 =}; a bad row or a repeated id fails the call
// there, keeping the rows before it. Without the table the texts stay as they were.
void fillUIFixDic() {
    auto scripts = OrnObject::sGetObject<OrnScripts>(OrnConfig_Module::MODULE_SCTIPT);
    lua_State* L = scripts && scripts->script() ? scripts->script()->state() : nullptr;
    if (!L) throw std::runtime_error("FillUIFixDic: no script state");
    lua::StackGuard guard(L);
    lua_pushliteral(L, "require");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushliteral(L, "game/data/data_stringUIFix");
    lua::pcall(L, 1, 0);
    lua_pushliteral(L, "_data_stringUIFix");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_istable(L, -1)) return;
    const int table = lua_gettop(L);
    UITools::uiFixString.clear();
    const int rows = static_cast<int>(lua_objlen(L, table));
    for (int i = 1; i <= rows; ++i) {
        lua_rawgeti(L, table, i);
        if (!lua_istable(L, -1)) throw std::runtime_error("FillUIFixDic: row " + std::to_string(i) + " is not a table");
        lua_getfield(L, -1, "id");
        const auto id = lua::Stack<int32_t>::check(L, -1);
        lua_getfield(L, -2, "s1");
        size_t size = 0;
        const char* text = lua_tolstring(L, -1, &size);
        if (!UITools::uiFixString.emplace(id, text ? std::string(text, size) : std::string()).second)
            throw std::runtime_error("FillUIFixDic: id " + std::to_string(id) + " is there twice (row " +
                                     std::to_string(i) + ")");
        lua_pop(L, 3);
    }
}

}  // namespace

std::shared_ptr<OrnDelegate> delegateOf(const Value& value) {
    auto delegate = value.objectAs<OrnDelegate>();
    return delegate ? delegate : std::make_shared<OrnDelegate>(Values{value});
}

void registerUIToolFacades(lua_State* L) {
    registerUIToolsFacade(L);
    registerUICameraFacade(L);
    registerUIEventListenerFacade(L);
    registerUIRootFacade(L);
}

}  // namespace orn::scriptapi::glue
