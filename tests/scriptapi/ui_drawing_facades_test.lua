-- The drawing members of the UI facades as a script meets them: geometry of each sprite type,
-- the panel's draw calls and their materials, fonts as objects, and the label's look-ups.
local U = LuaUtils
local SO, CO = U.SceneObjectEx, U.ComponentEx
local W, L, P, S, B = U.UIWidgetEx, U.UILabelEx, U.UIPanelEx, U.UISpriteEx, U.UIBasicSpriteEx
local DC = U.UIDrawCallEx
local UI = Engine.UI
local T = {}

local checks = require("checks")
local under = checks.under

local screen = checks.uiScreen

local function atlas(name)
    local a = Engine.UIAtlas.New(name, 256, 128)
    a:AddSprite{name = "button", x = 0, y = 0, width = 128, height = 64, borderLeft = 20, borderRight = 20,
                borderTop = 10, borderBottom = 10}
    return U.Core.AddObject(a)
end

function T.each_sprite_type_fills_its_vertices()
    local panelObj = screen()
    local sprite = under(panelObj, "shape", "UISprite")
    S.set_atlas(sprite, atlas("common"))
    S.set_spriteName(sprite, "button")
    W.SetDimensions(sprite, 300, 100)
    local cases = {
        {UI.SpriteType.Simple, nil, 1, 4}, {UI.SpriteType.Sliced, nil, 1, 36}, {UI.SpriteType.Tiled, nil, 1, 24},
        {UI.SpriteType.Filled, UI.FillDirection.Radial360, 0.3, 8}, {UI.SpriteType.Filled, UI.FillDirection.Radial180, 1, 8},
        {UI.SpriteType.Filled, UI.FillDirection.Radial90, 0, 0},
    }
    for _, c in ipairs(cases) do
        B.set_type(sprite, c[1])
        if c[2] then B.set_fillDirection(sprite, c[2]) end
        B.set_fillAmount(sprite, c[3])
        local geometry = W.get_geometry(sprite)
        assert(geometry.vertexCount == c[4], ("type %d: %d vertices, not %d"):format(c[1], geometry.vertexCount, c[4]))
        assert(W.get_hasVertices(sprite) == (c[4] > 0))
    end
    B.set_type(sprite, UI.SpriteType.Tiled)
    local uvs = W.get_geometry(sprite).uvs
    assert(#uvs == 24 and math.abs(uvs[4].x - 0.5) < 1e-6, "a whole tile spans the sprite's texture coordinates")
    -- A script may fill its own buffer, or take the geometry over.
    local mine = Engine.UIGeometry.New()
    W.OnFill(sprite, mine)
    assert(mine.vertexCount == 24)
    W.set_fillGeometry(sprite, false)
    assert(not W.get_hasVertices(sprite))
end

function T.panels_list_draw_calls_with_their_materials()
    local panelObj, panel = screen()
    local common = atlas("common")
    local other = U.Core.AddObject(Engine.UIAtlas.New("other", 64, 64))
    local function sprite(name, which, depth)
        local s = under(panelObj, name, "UISprite")
        S.set_atlas(s, which)
        S.set_spriteName(s, "button")
        W.set_depth(s, depth)
        return s
    end
    local a, b, c = sprite("a", common, 1), sprite("b", common, 2), sprite("c", other, 3)
    local label = under(panelObj, "label", "UILabel")
    L.set_text(label, "Hi")
    W.set_depth(label, 4)
    local calls = P.get_drawCalls(panel)
    assert(#calls == 3, #calls .. " calls")
    assert(P.get_drawCallCount(panel) == 3)
    assert(U.ObjectEx.get_name(DC.get_baseMaterial(calls[1])) == "common")
    assert(DC.get_vertexCount(calls[1]) == 8 and DC.get_vertexCount(calls[3]) == 8)
    assert(DC.get_renderQueue(calls[2]) == 3001)
    assert(#DC.get_widgets(calls[1]) == 2)
    assert(W.get_drawCall(b) == calls[1] and P.FindDrawCall(panel, label) == calls[3])
    assert(S.GetAtlasSprite(a).borderLeft == 20 and S.GetAtlasSprite(c) == nil)
    assert(W.get_material(a) == DC.get_baseMaterial(calls[1]) and S.get_material(a) == W.get_material(b))
    assert(U.ObjectEx.get_name(W.get_shader(c)) == "Unlit/Transparent Colored")
    assert(P.get_drawCalls(panel)[1] == calls[1], "a rebuilt panel keeps its calls' ids")
    -- Callbacks of a rebuild may ask for the calls again; they get them as they are.
    local rendered, updated = 0, 0
    W.set_onRender(a, function(material) rendered = rendered + 1; assert(#P.get_drawCalls(panel) >= 1) end)
    P.set_onGeometryUpdated(panel, function() updated = updated + 1; assert(P.get_drawCallCount(panel) == 3) end)
    P.Refresh(panel)
    assert(rendered == 1 and updated == 1, rendered .. " " .. updated)
    W.set_onRender(a, nil)
    P.set_onGeometryUpdated(panel, nil)
    -- A call read after its widgets went answers what its panel draws now.
    local first = P.get_drawCalls(panel)[1]
    U.ObjectEx.DestroyImmediate(0, CO.get_sceneObject(b))
    assert(#DC.get_widgets(first) == 1 and DC.get_vertexCount(first) == 4)
    -- A font of its own gives the label a material of its own, so it still draws alone.
    local font = U.Core.AddObject(Engine.UIFont.Load(Engine.UIFont.path))
    L.set_trueTypeFont(label, font)
    assert(L.get_ambigiousFont(label) == font and L.get_material(label) ~= DC.get_baseMaterial(calls[3]))
    assert(not pcall(Engine.UIFont.Load, "/no/such/font.ttf"))
end

function T.labels_answer_characters_words_and_links()
    local panelObj = screen()
    local label = under(panelObj, "text", "UILabel")
    L.set_fontSize(label, 20)
    W.set_rawPivot(label, UI.Pivot.TopLeft)
    L.set_overflowMethod(label, UI.Overflow.ResizeFreely)
    L.set_text(label, "[url=https://help.example]Help[/url] me")
    assert(L.get_printedText(label) == "Help me")
    local size = L.get_printedSize(label)
    local y = -size.y / 2
    local index = L.GetCharacterIndexAtPosition_Ex(label, 2, y, true)
    assert(index == 0, "the first character, not " .. index)
    assert(L.GetWordAtPosition_Ex(label, 2, y) == "Help")
    assert(L.GetUrlAtPosition_Ex(label, 2, y) == "https://help.example")
    assert(L.GetUrlAtPosition_Ex(label, size.x - 2, y) == nil, "'me' is no link")
    assert(L.GetCharacterIndexAtPosition_Ex(label, size.x + 50, y, true) == -1)
    assert(L.GetCharacterIndexAtPosition_Ex(label, size.x + 50, y, false) == 7)
    -- The world form: the label sits at the root's origin, which is where the panel is.
    local world = W.get_worldCenter(label)
    assert(L.GetWordAtCharacterIndex(label, 5) == "me" and L.GetUrlAtCharacterIndex(label, 1) == "https://help.example")
    assert(L.GetCharacterIndexAtPosition_Ex(label, world.x, world.y, world.z, false) >= 0)
    assert(L.GetCharacterIndex(label, 3, "RightArrow") == 4 and L.GetCharacterIndex(label, 3, "Home") == 0)
    local caret, highlight = Engine.UIGeometry.New(), Engine.UIGeometry.New()
    L.PrintOverlay_Ex(label, 0, 4, caret, highlight, 1, 1, 1, 1, 0, 0, 1, 0.5)
    assert(caret.vertexCount == 4 and highlight.vertexCount == 4)
    -- A shadow widens what prints.
    L.set_effectStyle(label, UI.Effect.Shadow)
    L.set_effectDistance_Ex(label, 3, 2)
    local shadowed = L.get_printedSize(label)
    assert(math.abs(shadowed.x - size.x - 3) < 1e-4 and math.abs(shadowed.y - size.y - 2) < 1e-4)
    assert(W.get_geometry(label).vertexCount == 2 * 4 * 6, "six glyphs and their shadows")
    L.set_modifier(label, UI.Modifier.Custom)
    L.set_customModifier(label, function(text) return text:upper() end)
    assert(L.get_printedText(label) == "HELP ME")
end

return T
