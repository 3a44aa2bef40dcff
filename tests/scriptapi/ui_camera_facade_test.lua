-- The UI camera's facade as a screen script uses it: input sources that a script supplies
-- drive presses, clicks and keys to the listener and the class-wide handlers; the camera's
-- settings and class-wide state read back.
local U = LuaUtils
local W = U.UIWidgetEx
local C, EL = U.UICameraEx, U.UIEventListenerEx
local T = {}

local checks = require("checks")
local under = checks.under

-- A UI root, its camera and a 200 x 80 button with a collider in the middle of the screen;
-- the screen of the test before goes, so that its camera and button answer no more.
local function screen()
    local panelObj, _, uiCamera, camera = checks.freshUiScreen()
    local button, buttonObj = under(panelObj, "button", "UIWidget")
    W.SetDimensions(button, 200, 80)
    W.AddCollider(button)
    return uiCamera, camera, buttonObj
end

local function restoreSources()
    for _, name in ipairs({"GetKeyDown", "GetInputTouchCount", "GetInputTouch"}) do C["set_" .. name](0, nil) end
    for _, name in ipairs({"onClick", "onKey"}) do C["set_" .. name](0, nil) end
end

function T.script_input_sources_reach_the_listener_and_the_class_wide_handlers()
    local uiCamera, _, buttonObj = screen()
    local listener = EL.Get(0, buttonObj)
    local heard = {}
    EL.set_onClick(listener, function(obj) heard[#heard + 1] = "click " .. U.ObjectEx.get_name(obj) end)
    EL.set_onKey(listener, function(obj, key) heard[#heard + 1] = "key " .. key end)
    C.set_onClick(0, function(obj) heard[#heard + 1] = "any click" end)
    C.set_onKey(0, function(obj, key) heard[#heard + 1] = "any key" end)
    -- One finger at the screen's centre, down in one pass and up in the next.
    local phase = Engine.TouchPhase.Began
    C.set_GetInputTouchCount(0, function() return 1 end)
    C.set_GetInputTouch(0, function(i) return 0, 640, 360, phase end)
    assert(C.get_GetInputTouch(0) ~= nil)
    C.ProcessTouches(uiCamera)
    assert(C.IsPressed(0, buttonObj) and C.CountInputSources(0) == 1)
    local id, pos = C.GetTouch(0, 0)
    assert(id == 0 and pos.x == 640 and pos.y == 360)
    phase = Engine.TouchPhase.Ended
    C.ProcessTouches(uiCamera)
    assert(C.get_selectedObject(0) == buttonObj, "the press selected the button")
    C.set_GetKeyDown(0, function(key) return key == Engine.KeyCode.F2 end)
    C.ProcessOthers(uiCamera)
    local want = {"any click", "click button", "any key", "key " .. Engine.KeyCode.F2}
    assert(#heard == #want, "heard " .. table.concat(heard, ", "))
    for i = 1, #want do assert(heard[i] == want[i], heard[i] .. " for " .. want[i]) end
    restoreSources()
    assert(C.get_GetKeyDown(0) == nil, "nil puts the engine's source back")
    EL.set_onClick(listener, nil)
    EL.set_onKey(listener, nil)
end

function T.a_script_touch_source_answering_a_bad_phase_fails()
    local uiCamera = screen()
    C.set_GetInputTouchCount(0, function() return 1 end)
    C.set_GetInputTouch(0, function() return 0, 1, 1, 9 end)
    local ok, err = pcall(C.ProcessTouches, uiCamera)
    restoreSources()
    assert(not ok and tostring(err):find("no touch phase 9"), tostring(err))
end

function T.settings_and_class_wide_state_read_back()
    local uiCamera, camera = screen()
    local cases = {
        {"mouseDragThreshold", 4, 8}, {"mouseClickThreshold", 10, 3}, {"touchDragThreshold", 40, 60},
        {"useMouse", true, false}, {"submitKey0", Engine.KeyCode.Return, Engine.KeyCode.Space},
        {"eventType", Engine.UI.EventType.UI3D, Engine.UI.EventType.UI2D}, {"tooltipDelay", 1, 0.5},
        {"scrollAxisName", "Mouse ScrollWheel", "Wheel"},
    }
    for _, c in ipairs(cases) do
        local name, default, value = c[1], c[2], c[3]
        assert(C["get_" .. name](uiCamera) == default, name .. " starts at " .. tostring(default))
        C["set_" .. name](uiCamera, value)
        assert(C["get_" .. name](uiCamera) == value, name .. " reads back")
    end
    assert(C.get_first(0) == uiCamera and C.get_eventHandler(0) == uiCamera and C.get_mainCamera(0) == camera)
    assert(C.FindCameraForLayer(0, 0) == uiCamera)
    assert(not pcall(C.get_current, 0), "no current camera outside an event")
    assert(not pcall(C.get_currentTouch, 0), "no current touch outside an event")
    assert(C.get_isOverUI(0) == false and C.get_isDragging(0) == false)
    C.set_lastEventPosition_Ex(0, 3, 4)
    C.set_lastWorldPosition(0, 1, 2, 3)
    assert(C.get_lastEventPosition(0).y == 4 and C.get_lastWorldPosition(0).z == 3)
    local list = C.get_list(0)
    assert(#list == 1 and list[1] == uiCamera)
    C.set_list(0, nil)
    assert(C.get_list(0) == nil, "an empty list answers none")
    C.set_list(0, {uiCamera})
    assert(C.get_list(0)[1] == uiCamera)
end

return T
