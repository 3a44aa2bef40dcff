-- The UI tool functions, rectangle anchors and root members as a screen script uses them:
-- the fixed texts as a table, the forms that take a transform or a scene object, building a
-- UI tree and keeping a popup on screen.
local U = LuaUtils
local SO, TR, CO, W = U.SceneObjectEx, U.TransformEx, U.ComponentEx, U.UIWidgetEx
local Tools, Rect, Root = U.UIToolsEx, U.UIRectEx, U.UIRootEx
local T = {}

local lastRoot
local function fresh(layer)
    if lastRoot then U.ObjectEx.DestroyImmediate(0, lastRoot) end
    local panel = Tools.CreateUI(0, false, layer)
    lastRoot = CO.get_sceneObject(panel)
    return panel, lastRoot
end

local checks = require("checks")
local under = checks.under

function T.the_fixed_texts_read_and_write_as_a_table()
    Tools.set_uiFixString(0, {[1001] = "你好", [7] = "x"})
    local texts = Tools.get_uiFixString(0)
    assert(texts[1001] == "你好" and texts[7] == "x")
    assert(Tools.GetUIFixString(0, 1001) == "你好")
    texts[1001] = "changed"
    assert(Tools.GetUIFixString(0, 1001) == "你好", "a copy: the script's table is not the map")
    assert(not pcall(Tools.set_uiFixString, 0, {[1] = {}}), "a text must be a string")
    Tools.set_uiFixString(0, {})
    assert(Tools.GetUIFixString(0, 7) == nil)
    assert(not pcall(Tools.LoadUIFixDic, 0, 1), "no development sources here")
end

function T.forms_taking_a_transform_or_a_scene_object_tell_them_apart()
    local panel, rootObj = fresh(8)
    local widget, obj = under(rootObj, "w", "UIWidget")
    local below = SO._ctor(0, "below")
    TR.SetParent(SO.get_transform(below), SO.get_transform(obj), false)
    SO.SetActive(below, false)
    assert(Tools.GetActive(0, obj) == true and Tools.GetActive(0, widget) == false, "a widget is no scene object")
    Tools.SetActive(0, SO.get_transform(obj), false, false)
    assert(SO.get_activeSelf(obj) == false, "a transform stands for its object")
    Tools.SetActive(0, obj, true, true)
    assert(SO.get_activeSelf(obj) and SO.get_activeSelf(below), "compatibility mode wakes what is below")
    Tools.SetActive(0, widget, false, false)
    assert(SO.get_activeSelf(obj), "any other class does nothing")
    local target, targetObj = under(rootObj, "target", "UIWidget")
    Rect.SetAnchor(widget, targetObj)
    local id, relative, absolute = Rect.get_leftAnchor(widget)
    assert(id == SO.get_transform(targetObj) and relative == 0 and absolute == 0)
    Rect.SetAnchor(widget, SO.get_transform(targetObj), 1, 2, 3, 4)
    id, relative, absolute = Rect.get_topAnchor(widget)
    assert(relative == 1 and absolute == 4 and Rect.get_isFullyAnchored(widget))
    Rect.ResetAnchors(widget)
    Rect.SetAnchor(widget, target)  -- a widget is neither: nothing is anchored
    assert(not Rect.get_isAnchored(widget))
    assert(Rect.get_root(widget) == CO.GetComponent(panel, "UIRoot"))
    assert(Tools.GetHierarchy(0, below) == "UI Root/w/below")
    assert(Tools.GetRoot(0, below) == rootObj)
end

function T.create_ui_builds_a_tree_and_fit_on_screen_keeps_a_popup_inside()
    local panel, rootObj = fresh(9)
    assert(Tools.CreateUI(0, false, 9) == panel, "the layer's tree is reused")
    local camera = Tools.FindCameraForLayer(0, 9)
    assert(U.CameraEx.get_cullingMask(camera) == 2 ^ 9 and U.CameraEx.get_orthographic(camera))
    local popup, popupObj = under(rootObj, "popup", "UIWidget")
    W.SetDimensions(popup, 200, 80)
    local world = U.CameraEx.ScreenToWorldPoint_Ex(camera, 1250, 360, 0)
    Tools.FitOnScreen_Ex(0, camera, SO.get_transform(popupObj), world.x, world.y, world.z)
    local centre = W.get_worldCenter(popup)
    local onScreen = U.CameraEx.WorldToScreenPoint_Ex(camera, centre.x, centre.y, centre.z)
    assert(math.abs(onScreen.x - 1180) < 0.01 and math.abs(onScreen.y - 360) < 0.01, "moved left to the edge")
    local atlas = Engine.UIAtlas.New("icons", 128, 128)
    atlas:AddSprite({name = "frame", x = 0, y = 0, width = 64, height = 64, borderLeft = 8})
    W.set_depth(popup, 4)
    local sprite = Tools.AddSprite(0, popupObj, U.Core.AddObject(atlas), "frame")
    assert(U.UISpriteEx.get_spriteName(sprite) == "frame" and W.get_depth(sprite) == 5, "above the deepest widget")
    assert(U.UIBasicSpriteEx.get_type(sprite) == Engine.UI.SpriteType.Sliced, "a bordered sprite slices")
    assert(TR.get_parent(CO.get_transform(sprite)) == SO.get_transform(popupObj))
    local roots = Root.get_list(0)
    assert(roots[#roots] == CO.GetComponent(panel, "UIRoot"))
    assert(Root.get_constraint(roots[#roots]) == 3, "fits the height by default")
end

function T.play_sound_plays_a_clip_on_the_ui_camera_and_files_keep_bytes()
    local panel = fresh(10)
    local camera = Tools.FindCameraForLayer(0, 10)
    local clip = U.Core.AddObject(Engine.AudioClip.Create("click", 4410, 1, 44100))
    assert(not pcall(Tools.PlaySound, 0, clip, 0), "at no volume there is no source to answer")
    local source = Tools.PlaySound(0, clip, 0.5, 2)
    assert(source and CO.get_sceneObject(source) == CO.get_sceneObject(camera), "on the UI camera")
    local playing = U.Core.GetObject(source)
    assert(playing.isPlaying and playing.volume == 0.5 and playing.pitch == 2 and playing.clip.name == "click")
    assert(Tools.PlaySound(0, clip) == source, "the camera's source plays the next sound too")

    local bytes = "slot\0\255data"
    assert(Tools.Save(0, "lua_slot.sav", bytes))
    assert(Tools.Load(0, "lua_slot.sav") == bytes)
    assert(Tools.Load(0, "no_such.sav") == nil)
    assert(not Tools.Save(0, "../escape.sav", "x") and Tools.Load(0, "../lua_slot.sav") == nil,
           "only plain names in the game's folder")
end

return T
