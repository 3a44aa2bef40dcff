// Lua glue of the UI toolkit: its classes as scripts meet them as values, its enumerations,
// the atlas constructor and the layout query; no logic here. The facades (LuaUtils.UI*Ex)
// are in the script API library.

#include "ui/lua_ui.h"

#include "lua/class_builder.h"
#include "lua/enumeration.h"
#include "lua/quad_stack.h"
#include "lua/static_class_builder.h"
#include "lua/table_builder.h"
#include "lua/vector_stack.h"
#include "ui/lua_sprite_data_stack.h"
#include "ui/lua_ui_drawing.h"
#include "ui/ui_atlas.h"
#include "ui/ui_camera.h"
#include "ui/ui_components.h"
#include "ui/ui_event_listener.h"
#include "ui/ui_label.h"
#include "ui/ui_layout.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"

namespace orn::lua {

// One widget of the layout query as a table.
template <>
struct Stack<ui::WidgetLayout> {
    // Leaves one new table on top of the stack. The three helpers count on that table being on top
    // when they are called: they push a value, which moves the table to -2, and lua_setfield pops
    // the value again.
    static void push(lua_State* L, const ui::WidgetLayout& w) {
        // A size hint that avoids rehashing while the fields are set; 18 are set at most.
        lua_createtable(L, 0, 20);
        auto text = [&](const char* field, const std::string& value) {
            // Passing the length keeps the text whole even if it contains a zero byte.
            lua_pushlstring(L, value.data(), value.size());
            lua_setfield(L, -2, field);
        };
        auto number = [&](const char* field, double value) {
            lua_pushnumber(L, value);
            lua_setfield(L, -2, field);
        };
        auto rect = [&](const char* field, const glm::vec4& r) {
            // The vec4 is wrapped in Rect to select that type's push, so rectangles and colours
            // reach scripts as different kinds of value although both are four floats here.
            Stack<Rect>::push(L, Rect{r});
            lua_setfield(L, -2, field);
        };
        number("instanceId", w.instanceId);
        text("name", w.name);
        text("kind", w.kind);
        rect("screenRect", w.screenRect);
        // Written out because this is the one colour; the stack follows the same pattern as in the
        // helpers.
        Stack<Color>::push(L, Color{w.color});
        lua_setfield(L, -2, "color");
        number("finalAlpha", w.finalAlpha);
        number("depth", w.depth);
        number("drawOrder", w.drawOrder);
        text("panel", w.panel);
        // The field stays nil for a widget without a clip rectangle, so scripts have to test it
        // before use.
        if (w.clipRect) rect("clipRect", *w.clipRect);
        text("atlas", w.atlas);
        text("sprite", w.sprite);
        text("texture", w.texture);
        rect("uvRect", w.uvRect);
        text("spriteType", w.spriteType);
        number("fillAmount", w.fillAmount);
        text("text", w.text);
        number("fontSize", w.fontSize);
    }
    static std::string name() { return "WidgetLayout"; }
};

}  // namespace orn::lua

namespace orn::ui {

void registerUIClasses(lua_State* L) {
    registerComponentTypes();
    resetToolkit();  // a new script state is a new game
    // New goes through UIAtlas::create instead of a bare make_shared, because create also enters
    // the atlas in the object table. AddSprite passes on addSprite's bool, so a refused sprite
    // shows as false and not as an error.
    lua::ClassBuilder<UIAtlas>(L, "Engine", "UIAtlas")
        .base<engine::Object>()
        .staticMethod(
            "New", [](const std::string& name, int width, int height) { return UIAtlas::create(name, width, height); })
        .property("textureWidth", &UIAtlas::textureWidth)
        .property("textureHeight", &UIAtlas::textureHeight)
        .property("spriteList", &UIAtlas::spriteList)
        .method("AddSprite", &UIAtlas::addSprite)
        .method("GetSprite", [](const UIAtlas& a, const std::string& name) -> std::optional<UISpriteData> {
            // The pointer leads into the atlas's vector, which a later AddSprite may overwrite or
            // reallocate. Copying the sprite into an optional gives the caller a value that
            // outlives such changes; an unknown name gives an empty optional.
            const UISpriteData* s = a.GetSprite(name);
            return s ? std::optional<UISpriteData>(*s) : std::nullopt;
        });
    // Widgets are converted by the Stack<WidgetLayout> specialisation above, which has to be
    // declared before the code that uses it.
    lua::StaticClassBuilder(L, "Engine", "UILayout").staticMethod("screen", [] { return layoutOfScreen(); });
    // Adds further enumerations to Engine.UI, so a new name there must be checked against both
    // functions.
    registerUIDrawingClasses(L);
    // Numbered row by row from the top left, so value / 3 is the row and value % 3 the column:
    // Right is 5, row 1, column 2.
    lua::enumeration(L, "Engine.UI", "Pivot",
                     {{"TopLeft", 0},
                      {"Top", 1},
                      {"TopRight", 2},
                      {"Left", 3},
                      {"Center", 4},
                      {"Right", 5},
                      {"BottomLeft", 6},
                      {"Bottom", 7},
                      {"BottomRight", 8}});
    lua::enumeration(L, "Engine.UI", "Overflow",
                     {{"ShrinkContent", 0}, {"ClampContent", 1}, {"ResizeFreely", 2}, {"ResizeHeight", 3}});
    // The numbers belong to their own enumeration: Left is 1 here but 3 in Pivot, and Center is 2
    // here but 4 there.
    lua::enumeration(L, "Engine.UI", "Alignment",
                     {{"Automatic", 0}, {"Left", 1}, {"Center", 2}, {"Right", 3}, {"Justified", 4}});
    lua::enumeration(L, "Engine.UI", "Effect", {{"None", 0}, {"Shadow", 1}, {"Outline", 2}, {"Outline8", 3}});
    // The numbers repeat the declaration order of the C++ SpriteType, which starts at 0; inserting
    // or moving a value there means changing this list too.
    lua::enumeration(L, "Engine.UI", "SpriteType",
                     {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}, {"Advanced", 4}});
    // Follows the order of the C++ FillDirection in the same way, the two straight directions
    // first and then the radial ones.
    lua::enumeration(L, "Engine.UI", "FillDirection",
                     {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
    lua::enumeration(L, "Engine.UI", "Clipping",
                     {{"None", 0}, {"TextureMask", 1}, {"SoftClip", 2}, {"ConstrainButDontClip", 3}});
    lua::enumeration(L, "Engine.UI", "RenderQueue", {{"Automatic", 0}, {"StartAt", 1}, {"Explicit", 2}});
    lua::enumeration(L, "Engine.UI", "Scaling", {{"Flexible", 0}, {"Constrained", 1}, {"ConstrainedOnMobiles", 2}});
    lua::enumeration(L, "Engine.UI", "AnchorUpdate", {{"OnEnable", 0}, {"OnUpdate", 1}, {"OnStart", 2}});
    lua::enumeration(L, "Engine.UI", "AspectRatioSource", {{"Free", 0}, {"BasedOnWidth", 1}, {"BasedOnHeight", 2}});
}

}  // namespace orn::ui
