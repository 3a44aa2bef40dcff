-- A login screen built from the UI toolkit through the facades: a panel, a title and a
-- button caption naming fixed texts, a background sprite from an atlas, and a button with an
-- event listener. The button lights up while the mouse is over it; a tap injected at its screen
-- position reaches its callback and the class-wide click hook; the layout query reports the screen.
local U = LuaUtils
local Log, LogType = OrnFramework.OrnLog, OrnFramework.OrnLog.LogType
local SO, TR, CO = U.SceneObjectEx, U.TransformEx, U.ComponentEx
local W, L, S, P = U.UIWidgetEx, U.UILabelEx, U.UISpriteEx, U.UIPanelEx
local UI = Engine.UI

local frames, clicked, hooked, lit = 0, nil, nil, false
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

    -- A widget of the panel (or of parent) carrying `component`, sized, at a depth, coloured and placed.
    local function widget(parent, name, component, depth, color, x, y)
        local id, obj = add(parent, name, component)
        W.set_depth(id, depth)
        W.set_color_Ex(id, color[1], color[2], color[3], 1)
        TR.set_localPosition_Ex(CO.get_transform(id), x, y, 0)
        return id, obj
    end
    local function sprite(name, spriteName, width, height, depth, color, x, y)
        local id, obj = widget(panelObj, name, "UISprite", depth, color, x, y)
        S.set_atlas(id, atlasId)
        S.set_spriteName(id, spriteName)
        W.SetDimensions(id, width, height)
        return id, obj
    end
    local function label(parent, name, text, size, depth, color, y)
        local id = widget(parent, name, "UILabel", depth, color, 0, y)
        L.set_text(id, text)
        L.set_fontSize(id, size)
        L.set_overflowMethod(id, UI.Overflow.ResizeFreely)
        return id
    end

    local background = sprite("Background", "frame", 600, 400, 0, {0.16, 0.22, 0.38}, 0, 0)
    S.set_type(background, UI.SpriteType.Sliced)
    label(panelObj, "Title", "$%1001%$", 32, 2, {1, 0.84, 0.3}, 120)
    local buttonObj
    button, buttonObj = sprite("LoginButton", "button", 240, 72, 3, {0.3, 0.7, 0.35}, 0, -100)
    W.AddCollider(button)
    label(buttonObj, "Caption", "$%1002%$", 24, 4, {1, 1, 1}, 0)

    local listener = U.UIEventListenerEx.Get(0, buttonObj)
    U.UIEventListenerEx.set_onClick(listener, function(obj) clicked = U.ObjectEx.get_name(obj) end)
    U.UIEventListenerEx.set_OnAnyUIClick(0, function(obj) hooked = U.ObjectEx.get_name(obj) end)
    -- Brighter under the pointer, back to its own green when the pointer leaves.
    U.UIEventListenerEx.set_onHover(listener, function(_, over)
        local g = over and 0.9 or 0.7
        W.set_color_Ex(button, 0.3, g, 0.35, 1)
        lit = lit or over
    end)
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
        -- The centre of the button's screen rectangle, as the mouse points at it and a finger touches it.
        local x, y = b.screenRect.x + b.screenRect.width / 2, b.screenRect.y + b.screenRect.height / 2
        Engine.Input.injectMousePosition(x, y)
        Engine.Input.injectTap(x, y)
    elseif frames == 4 then
        check(lit and math.abs(layoutOf("LoginButton").color.g - 0.9) < 1e-6, "the button lights up under the mouse")
        Engine.Input.injectMousePosition(0, 0)
    elseif frames == 6 then
        check(clicked == "LoginButton", "the tap reached the button's onClick (got " .. tostring(clicked) .. ")")
        check(hooked == "LoginButton", "the tap reached OnAnyUIClick")
        check(math.abs(layoutOf("LoginButton").color.g - 0.7) < 1e-6, "the light goes out when the mouse leaves")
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
