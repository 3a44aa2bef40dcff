-- A hit flash as a game plays it: a character material blends towards a flash material
-- over a few steps, keyed by a property id looked up once; the outline pass is switched off
-- while it flashes and the shader's tag says how to sort it.
local F, U = OrnFramework, LuaUtils
local LogType = F.OrnLog.LogType
local M = U.MaterialEx

function Main()
    local toon = Engine.Shader.New("Toon", {"FORWARD", "OUTLINE"})
    toon:SetTag("RenderType", "Opaque")
    local shader = U.Core.AddObject(toon)
    local normal, flash = M._ctor(0, shader), M._ctor(0, shader)
    local tint = Engine.Shader.PropertyToID("_Tint")
    M.SetColor_Ex(normal, tint, 0.2, 0.4, 0.8, 1)
    M.SetColor_Ex(flash, tint, 1, 1, 1, 1)
    M.SetFloat(flash, "_Glow", 2)
    M.set_mainTextureScale_Ex(normal, 2, 2)

    local body = M._ctor(0, normal)
    M.SetShaderPassEnabled(body, "OUTLINE", false)
    for step = 0, 4 do
        M.Lerp(body, normal, flash, step / 4)
        local c = M.GetColor(body, "_Tint")
        F.OrnLog.Log(string.format("flash %d/4: tint (%.2f, %.2f, %.2f), glow %.2f", step, c.r, c.g, c.b,
            M.GetFloat(body, "_Glow")), LogType.Game)
    end
    M.SetShaderPassEnabled(body, "OUTLINE", true)
    local scale = M.get_mainTextureScale(body)
    F.OrnLog.Log(string.format("passes %d (%s drawn: %s), sorted as %s, tiling %gx%g", M.get_passCount(body),
        M.GetPassName(body, 1), tostring(M.GetShaderPassEnabled(body, "OUTLINE")),
        M.GetTag(body, "RenderType", false), scale.x, scale.y), LogType.Game)
    Engine.Application.quit(0)
end
