-- Paints a small texture through the facades, exports it as PNG, packs it with an icon into
-- an atlas and quits; an impossible size is refused with a script error.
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
    -- An icon with a mip chain: Apply remakes the smaller levels from the painted one.
    local icon = X2._ctor(0, 8, 8, 4, true)
    local icon32 = {}
    for i = 1, 64 do icon32[i] = {r = 255, g = i % 2 == 0 and 255 or 0, b = 0, a = 255} end
    X2.SetPixels32(icon, icon32)
    X2.Apply(icon)
    local smallest = X2.GetPixels32(icon, X2.get_mipmapCount(icon) - 1)[1]
    F.OrnLog.Log(string.format("icon: %d mip levels, the 1x1 level is (%d, %d, %d)", X2.get_mipmapCount(icon),
        smallest.r, smallest.g, smallest.b), LogType.Game)
    local atlas = X2._ctor(0, 1, 1)
    local rects = X2.PackTextures(atlas, {tex, icon}, 2)
    for i, r in ipairs(rects) do
        F.OrnLog.Log(string.format("atlas %dx%d, texture %d at uv (%.3f, %.3f) size (%.3f, %.3f)", X.get_width(atlas),
            X.get_height(atlas), i, r.x, r.y, r.width, r.height), LogType.Game)
    end
    F.OrnLog.Log(string.format("texture memory: %d bytes in %d textures", X.get_totalTextureMemory(0),
        X.get_nonStreamingTextureCount(0)), LogType.Game)
    local ok, err = pcall(X2._ctor, 0, 0, 8)
    F.OrnLog.Log("a 0x8 texture: " .. (ok and "made" or tostring(err)), LogType.Game)
    Engine.Application.quit(0)
end
