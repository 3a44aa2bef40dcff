-- A login screen built from the UI toolkit through the facades: a panel, a title and a
-- button caption naming fixed texts, a background sprite from an atlas, and a button with an
-- event listener. A tap injected at the button's screen position reaches its callback and the
-- class-wide click hook; the layout query reports the screen.
local U = LuaUtils
local Log, LogType = OrnFramework.OrnLog, OrnFramework.OrnLog.LogType
local SO, TR, CO = U.SceneObjectEx, U.TransformEx, U.ComponentEx
local W, L, S, P = U.UIWidgetEx, U.UILabelEx, U.UISpriteEx, U.UIPanelEx
local UI = Engine.UI

local frames, clicked, hooked = 0, nil, nil
local button

local function check(condition, what)
    if not condition then error("ui login: " .. what, 2) end
end

-- A child scene object of parent carrying a component, by name; answers the component's id.
local function add(parent, name, component)
    local obj = SO._ctor(0, name)
    TR.SetParent(SO.get_transform(obj), SO.get_transform(parent), false)
    SO.set_layer(obj, SO.get_layer(parent))
    return SO.AddComponent(obj, component), obj
end

function Main()
    U.UIToolsEx.FillUIFixDic(0)
    local root = U.UIRootEx._ctor(0)
    local rootObj = CO.get_sceneObject(root)
    local camera = add(rootObj, "Camera", "Camera")
    U.CameraEx.set_orthographic(camera, true)
    U.CameraEx.set_orthographicSize(camera, 1)
    U.CameraEx.set_nearClipPlane(camera, -10)
    SO.AddComponent(CO.get_sceneObject(camera), "UICamera")

    local panel, panelObj = add(rootObj, "LoginPanel", "UIPanel")
    P.set_depth(panel, 1)

    local atlas = Engine.UIAtlas.New("login", 512, 256)
    atlas:AddSprite({name = "frame", x = 0, y = 0, width = 256, height = 128,
                     borderLeft = 16, borderRight = 16, borderTop = 16, borderBottom = 16})
    atlas:AddSprite({name = "button", x = 256, y = 0, width = 128, height = 48})
    local atlasId = U.Core.AddObject(atlas)

    local background = add(panelObj, "Background", "UISprite")
    S.set_atlas(background, atlasId)
    S.set_spriteName(background, "frame")
    S.set_type(background, UI.SpriteType.Sliced)
    W.SetDimensions(background, 600, 400)
    W.set_color_Ex(background, 0.16, 0.22, 0.38, 1)

    local title = add(panelObj, "Title", "UILabel")
    L.set_text(title, "$%1001%$")
    L.set_fontSize(title, 32)
    L.set_overflowMethod(title, UI.Overflow.ResizeFreely)
    W.set_depth(title, 2)
    W.set_color_Ex(title, 1, 0.84, 0.3, 1)
    TR.set_localPosition_Ex(CO.get_transform(title), 0, 120, 0)

    local buttonObj
    button, buttonObj = add(panelObj, "LoginButton", "UISprite")
    S.set_atlas(button, atlasId)
    S.set_spriteName(button, "button")
    W.SetDimensions(button, 240, 72)
    W.set_depth(button, 3)
    W.set_color_Ex(button, 0.3, 0.7, 0.35, 1)
    TR.set_localPosition_Ex(CO.get_transform(button), 0, -100, 0)
    W.AddCollider(button)
    local caption = add(buttonObj, "Caption", "UILabel")
    L.set_text(caption, "$%1002%$")
    L.set_fontSize(caption, 24)
    L.set_overflowMethod(caption, UI.Overflow.ResizeFreely)
    W.set_depth(caption, 4)
    W.set_color_Ex(caption, 1, 1, 1, 1)

    local listener = U.UIEventListenerEx.Get(0, buttonObj)
    U.UIEventListenerEx.set_onClick(listener, function(obj) clicked = U.ObjectEx.get_name(obj) end)
    U.UIEventListenerEx.set_OnAnyUIClick(0, function(obj) hooked = U.ObjectEx.get_name(obj) end)
    Log.Log("ui login: screen built", LogType.UI)
end

local function layoutOf(name)
    for _, w in ipairs(Engine.UILayout.screen()) do
        if w.name == name then return w end
    end
end

function Update()
    frames = frames + 1
    if frames == 2 then
        local b = layoutOf("LoginButton")
        check(b ~= nil, "the layout lists the button")
        -- The centre of the button's screen rectangle, as a finger would touch it.
        Engine.Input.injectTap(b.screenRect.x + b.screenRect.width / 2, b.screenRect.y + b.screenRect.height / 2)
    elseif frames == 5 then
        check(clicked == "LoginButton", "the tap reached the button's onClick (got " .. tostring(clicked) .. ")")
        check(hooked == "LoginButton", "the tap reached OnAnyUIClick")
        local screen = Engine.UILayout.screen()
        local title, caption = layoutOf("Title"), layoutOf("Caption")
        check(title.text == "欢迎回来" and caption.text == "登录", "labels show their fixed texts")
        check(title.fontSize == 32 and title.screenRect.width > 0, "the title is laid out")
        check(layoutOf("Background").sprite == "frame" and layoutOf("Background").spriteType == "Sliced",
              "the background is the atlas's sliced frame")
        check(screen[1].name == "Background" and screen[#screen].name == "Caption", "draw order follows depth")
        for _, w in ipairs(screen) do
            Log.Log(string.format("ui login: %d %-12s %-9s rect (%.0f, %.0f, %.0f x %.0f) %s", w.drawOrder, w.name, w.kind,
                                  w.screenRect.x, w.screenRect.y, w.screenRect.width, w.screenRect.height,
                                  w.text ~= "" and w.text or w.sprite), LogType.UI)
        end
        Engine.Application.quit(0)
    end
end
