-- The UI facades as a screen script uses them: widgets, labels, panels and sprites that read
-- back what was written, fixed texts in the layout, listener slots, and the tool functions.
local U = LuaUtils
local SO, TR = U.SceneObjectEx, U.TransformEx
local W, L, P, S = U.UIWidgetEx, U.UILabelEx, U.UIPanelEx, U.UISpriteEx
local UI = Engine.UI
local T = {}

local checks = require("checks")
local under = checks.under

local screen = checks.uiScreen

function T.widget_label_and_panel_settings_read_back()
    local panelObj = screen()
    local label = under(panelObj, "label", "UILabel")
    local panel = SO.GetComponent(panelObj, "UIPanel")
    local cases = {
        {W, label, "width", 100, 320}, {W, label, "height", 100, 48}, {W, label, "depth", 0, 7},
        {W, label, "pivot", UI.Pivot.Center, UI.Pivot.TopLeft}, {L, label, "text", "", "hello"},
        {L, label, "fontSize", 16, 28}, {L, label, "overflowMethod", UI.Overflow.ShrinkContent, UI.Overflow.ClampContent},
        {L, label, "maxLineCount", 0, 2}, {P, panel, "depth", 0, 3},
        {P, panel, "clipping", UI.Clipping.None, UI.Clipping.SoftClip},
    }
    for _, c in ipairs(cases) do
        local facade, id, name, default, value = c[1], c[2], c[3], c[4], c[5]
        assert(facade["get_" .. name](id) == default, name .. " starts at " .. tostring(default))
        facade["set_" .. name](id, value)
        assert(facade["get_" .. name](id) == value, name .. " reads back " .. tostring(value))
    end
    W.set_color_Ex(label, 1, 0.5, 0, 0.25)
    local color = W.get_color(label)
    assert(color.g == 0.5 and color.a == 0.25 and W.get_alpha(label) == 0.25)
    assert(U.UIRectEx.get_finalAlpha(label) == 0.25)
    assert(W.get_panel(label) == panel)
end

function T.a_label_naming_a_fixed_text_shows_it_in_the_layout()
    local panelObj = screen()
    local label, obj = under(panelObj, "greeting", "UILabel")
    package.loaded["game/data/data_stringUIFix"] = true
    _data_stringUIFix = {{id = 7, s1 = "你好"}, {id = 8, s1 = ""}}
    U.UIToolsEx.FillUIFixDic(0)
    assert(U.UIToolsEx.GetUIFixString(0, 7) == "你好")
    for _, c in ipairs({{"$%7%$", "你好"}, {"$%8%$", "$%8%$"}, {"$%9%$", "$%9%$"}, {"$%7a%$", "$%7a%$"}}) do
        L.set_text(label, c[1])
        assert(L.get_text(label) == c[1], "the raw text stays")
        assert(L.get_processedText(label) == c[2], c[1] .. " shows " .. c[2])
    end
    _data_stringUIFix = {{id = 7, s1 = "a"}, {id = 7, s1 = "b"}}
    assert(not pcall(U.UIToolsEx.FillUIFixDic, 0), "a repeated id fails")
    assert(U.UIToolsEx.GetUIFixString(0, 7) == "a", "rows before the bad one stay")
    _data_stringUIFix = nil
end

function T.sprites_take_an_atlas_and_fill()
    local panelObj = screen()
    local atlas = Engine.UIAtlas.New("icons", 128, 128)
    assert(atlas:AddSprite({name = "gem", x = 0, y = 0, width = 64, height = 32}))
    assert(not atlas:AddSprite({name = "big", x = 100, y = 0, width = 64, height = 32}), "outside the texture")
    local sprite = under(panelObj, "gem", "UISprite")
    S.set_atlas(sprite, U.Core.AddObject(atlas))
    S.set_spriteName(sprite, "gem")
    assert(S.get_isValid(sprite))
    S.MakePixelPerfect(sprite)
    assert(W.get_width(sprite) == 64 and W.get_height(sprite) == 32)
    U.UIBasicSpriteEx.set_type(sprite, UI.SpriteType.Filled)
    U.UIBasicSpriteEx.set_fillDirection(sprite, UI.FillDirection.Horizontal)
    U.UIBasicSpriteEx.set_fillAmount(sprite, 0.5)
    for _, w in ipairs(Engine.UILayout.screen()) do
        if w.name == "gem" then
            assert(w.sprite == "gem" and w.atlas == "icons" and w.spriteType == "Filled")
            assert(math.abs(w.screenRect.width - 32) < 0.01, "half the width is drawn")
            return
        end
    end
    error("the sprite is not in the layout")
end

function T.listener_slots_and_hooks_hold_what_scripts_set()
    local _, obj = under(screen(), "button", "UIWidget")
    local listener = U.UIEventListenerEx.Get(0, obj)
    assert(U.UIEventListenerEx.Get(0, obj) == listener, "one listener a scene object")
    assert(U.UIEventListenerEx.get_onClick(listener) == nil)
    U.UIEventListenerEx.set_onClick(listener, function() end)
    assert(U.UIEventListenerEx.get_onClick(listener) ~= nil)
    U.UIEventListenerEx.set_onClick(listener, nil)
    assert(U.UIEventListenerEx.get_onClick(listener) == nil)
    U.UIEventListenerEx.set_OnAnyUIClick(0, function() end)
    assert(U.UIEventListenerEx.get_OnAnyUIClick(0) ~= nil)
    U.UIEventListenerEx.set_OnAnyUIClick(0, nil)
end

function T.tool_functions_answer_for_the_screen_and_the_hierarchy()
    local panelObj = screen()
    local top = SO._ctor(0, "top")
    TR.SetParent(SO.get_transform(top), SO.get_transform(panelObj), false)
    local child = U.UIToolsEx.AddChild(0, top)
    U.UIToolsEx.AddChild(0, child)
    local listed = U.UIToolsEx.GetChildByParent(0, top)
    assert(#listed == 3 and listed[1] == top and listed[2] == child)
    assert(U.UIToolsEx.GetStringLength(0, "中文ab") == 4)
    assert(math.abs(U.UIToolsEx.GetEffectScreenScaleRatio(0) - 1280 / 720 * 640 / 1136) < 1e-4)
    local size = U.UIToolsEx.get_screenSize(0)
    assert(size.x == 1280 and size.y == 720)
end

return T
