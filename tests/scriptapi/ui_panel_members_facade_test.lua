-- Widget and panel members a screen script uses to steer drawing and hits: a widget's hit
-- check, widgets added to and taken out of a panel's draw list, the panel list, and the
-- clipping panel's move callback.
local U = LuaUtils
local W, P = U.UIWidgetEx, U.UIPanelEx
local C = U.UICameraEx
local T = {}

local checks = require("checks")
local under = checks.under

-- A UI root with its camera and a panel; the screen of the test before goes.
local function screen()
    local panelObj, panel, uiCamera, _, rootObj = checks.freshUiScreen()
    return uiCamera, panel, panelObj, rootObj
end

local function names(ids)
    local out = {}
    for i, id in ipairs(ids or {}) do out[i] = U.ObjectEx.get_name(id) end
    return table.concat(out, ",")
end

function T.a_hit_check_that_refuses_the_point_lets_the_tap_through()
    local uiCamera, _, panelObj = screen()
    local function button(name, depth)
        local w, obj = under(panelObj, name, "UIWidget")
        W.SetDimensions(w, 200, 80)
        W.set_depth(w, depth)
        W.AddCollider(w)
        return w, obj
    end
    local _, backObj = button("back", 1)
    local front, frontObj = button("front", 5)
    local asked
    W.set_hitCheck(front, function(x, y, z) asked = {x, y, z}; return x > 0 end)
    assert(W.get_hitCheck(front) ~= nil)
    local x = 600  -- left of the screen's centre: the front widget refuses it
    C.set_GetInputTouchCount(0, function() return 1 end)
    C.set_GetInputTouch(0, function() return 0, x, 360, Engine.TouchPhase.Began end)
    C.ProcessTouches(uiCamera)
    assert(C.IsPressed(0, backObj) and not C.IsPressed(0, frontObj), "the widget below takes it")
    assert(asked and asked[1] < 0 and math.abs(asked[2]) < 1e-6, "asked with the world point")
    C.set_GetInputTouch(0, function() return 0, x, 360, Engine.TouchPhase.Ended end)
    C.ProcessTouches(uiCamera)
    x = 680
    C.set_GetInputTouch(0, function() return 0, x, 360, Engine.TouchPhase.Began end)
    C.ProcessTouches(uiCamera)
    assert(C.IsPressed(0, frontObj), "the point it takes hits it")
    C.set_GetInputTouch(0, function() return 0, x, 360, Engine.TouchPhase.Ended end)
    C.ProcessTouches(uiCamera)
    W.set_hitCheck(front, nil)
    for _, name in ipairs({"GetInputTouchCount", "GetInputTouch"}) do C["set_" .. name](0, nil) end
end

function T.panels_draw_what_is_added_and_not_what_is_taken_out()
    local _, panel, panelObj, rootObj = screen()
    local other, otherObj = under(rootObj, "Other", "UIPanel")
    local a = under(panelObj, "a", "UIWidget")
    local b = under(panelObj, "b", "UIWidget")
    local c = under(otherObj, "c", "UIWidget")
    W.set_depth(a, 1); W.set_depth(b, 2); W.set_depth(c, 3)
    assert(names(P.get_widgets(panel)) == "a,b")
    P.AddWidget(panel, c)
    assert(names(P.get_widgets(panel)) == "a,b,c" and names(P.get_widgets(other)) == "")
    assert(W.get_panel(c) == panel)
    W.RemoveFromPanel(b)
    assert(names(P.get_widgets(panel)) == "a,c" and not pcall(W.get_panel, b) and not W.get_isVisible(b))
    P.RemoveWidget(other, a)  -- not the other panel's
    assert(names(P.get_widgets(panel)) == "a,c")
    P.AddWidget(other, b)
    P.RemoveWidget(panel, c)
    assert(W.CreatePanel(c) == other, "asking for its panel puts it back in the one above it")
    assert(names(P.get_widgets(other)) == "b,c")
end

function T.the_panel_list_reads_and_writes_and_on_clip_move_hears_the_region()
    local _, panel, _, rootObj = screen()
    local other = under(rootObj, "Other", "UIPanel")
    local list = P.get_list(0)
    assert(#list == 2 and list[1] == panel and list[2] == other)
    P.set_list(0, {panel})
    assert(names(P.get_list(0)) == "Panel" and #P.get_list(0) == 1, "only the listed panels draw")
    local later = under(rootObj, "Later", "UIPanel")
    assert(#P.get_list(0) == 2 and P.get_list(0)[2] == later, "a new panel joins the list")

    local moves = {}
    P.set_onClipMove(panel, function(p)
        local r = P.get_finalClipRegion(p)
        moves[#moves + 1] = ("%g %g %g %g"):format(r.x, r.y, r.z, r.w)
    end)
    P.set_clipping(panel, Engine.UI.Clipping.SoftClip)
    P.set_baseClipRegion_Ex(panel, 0, 0, 200, 100)
    P.set_clipOffset_Ex(panel, 10, 0)
    P.set_clipOffset_Ex(panel, 10, 0)  -- unchanged: no call
    assert(table.concat(moves, ";") == "0 0 200 100;10 0 200 100", table.concat(moves, ";"))
    P.set_onClipMove(panel, nil)
end

return T
