-- Paints a small texture through the facades, exports it as PNG and quits; an impossible
-- size is refused with a script error.
local F, U = OrnFramework, LuaUtils
local LogType = F.OrnLog.LogType
local X, X2 = U.TextureEx, U.Texture2DEx

function Main()
    local tex = X2._ctor(0, 16, 8, 4, false)
    X.set_filterMode(tex, 0)
    for y = 0, 7 do
        for x = 0, 15 do X2.SetPixel_Ex(tex, x, y, x / 15, y / 7, 0.5, 1) end
    end
    X2.Apply(tex)
    local c = X2.GetPixel(tex, 15, 7)
    local png = X2.EncodeToPNG(tex)
    F.OrnLog.Log(string.format("texture %dx%d, corner (%.2f, %.2f, %.2f), PNG of %d bytes, signature %s",
        X.get_width(tex), X.get_height(tex), c.r, c.g, c.b, #png,
        png:sub(2, 4) == "PNG" and "ok" or "bad"), LogType.Game)
    local ok, err = pcall(X2._ctor, 0, 0, 8)
    F.OrnLog.Log("a 0x8 texture: " .. (ok and "made" or tostring(err)), LogType.Game)
    Engine.Application.quit(0)
end
