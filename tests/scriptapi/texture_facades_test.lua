-- The texture facades as a painting script uses them: sizes and modes, pixels that read back
-- what was written, and the errors of impossible sizes and blocks.
local U = LuaUtils
local X, X2 = U.TextureEx, U.Texture2DEx
local T = {}

local function near(a, b) return math.abs(a - b) < 1 / 255 end
local function expectColor(c, r, g, b, a, what)
    assert(near(c.r, r) and near(c.g, g) and near(c.b, b) and near(c.a, a),
        string.format("%s: got (%g, %g, %g, %g), want (%g, %g, %g, %g)", what, c.r, c.g, c.b, c.a, r, g, b, a))
end
local function fails(pattern, f, ...)
    local ok, err = pcall(f, ...)
    assert(not ok, "the call did not fail: " .. pattern)
    assert(tostring(err):find(pattern, 1, true), "unexpected error: " .. tostring(err))
end

function T.constructors_give_size_format_and_mipmaps()
    local cases = {
        {{8, 4}, 8, 4, 4, 4},
        {{16, 2, 3, false}, 16, 2, 3, 1},
        {{5, 3, 1, true, true}, 5, 3, 1, 3},
    }
    for i, c in ipairs(cases) do
        local tex = X2._ctor(0, unpack(c[1]))
        assert(X.get_width(tex) == c[2] and X.get_height(tex) == c[3], "size " .. i)
        assert(X2.get_format(tex) == c[4], "format " .. i)
        assert(X2.get_mipmapCount(tex) == c[5], "mipmaps " .. i)
        assert(X.get_dimension(tex) == 2 and X.get_isReadable(tex), "kind " .. i)
        assert(X2.get_width(tex) == c[2], "the base facade answers through Texture2DEx")
    end
end

function T.impossible_sizes_and_formats_fail_clearly()
    local cases = {
        {"width is 1 to 16384 pixels, not 0", {0, 4}},
        {"height is 1 to 16384 pixels, not -3", {4, -3}},
        {"width is 1 to 16384 pixels, not 16385", {16385, 1}},
        {"format 99 is not supported", {4, 4, 99, false}},
    }
    for _, c in ipairs(cases) do fails(c[1], X2._ctor, 0, unpack(c[2])) end
    fails("height is 1 to 16384 pixels, not 0", X2.Resize, X2._ctor(0, 2, 2), 3, 0)
end

function T.modes_read_back_and_bad_ones_fail()
    local tex = X2._ctor(0, 2, 2)
    local cases = {{"wrapModeU", 1}, {"wrapModeV", 2}, {"wrapModeW", 3}, {"filterMode", 0},
                   {"anisoLevel", 4}, {"mipMapBias", 0.5}}
    for _, c in ipairs(cases) do
        X["set_" .. c[1]](tex, c[2])
        assert(X["get_" .. c[1]](tex) == c[2], c[1])
    end
    X.set_wrapMode(tex, 1)
    assert(X.get_wrapModeU(tex) == 1 and X.get_wrapModeV(tex) == 1 and X.get_wrapModeW(tex) == 1)
    fails("no texture wrap mode 7", X.set_wrapModeU, tex, 7)
    fails("no texture filter mode -1", X.set_filterMode, tex, -1)
end

function T.pixels_read_back_what_was_written_as_the_format_keeps_it()
    local cases = {
        {4, {0.2, 0.4, 0.6, 0.8}, {0.2, 0.4, 0.6, 0.8}},
        {3, {0.2, 0.4, 0.6, 0.8}, {0.2, 0.4, 0.6, 1}},
        {1, {0.2, 0.4, 0.6, 0.8}, {1, 1, 1, 0.8}},
    }
    for _, c in ipairs(cases) do
        local tex = X2._ctor(0, 3, 2, c[1], false)
        local w = c[2]
        X2.SetPixel_Ex(tex, 2, 1, w[1], w[2], w[3], w[4])
        local e = c[3]
        expectColor(X2.GetPixel(tex, 2, 1), e[1], e[2], e[3], e[4], "format " .. c[1])
        expectColor(X2.GetPixel(tex, 0, 0), 0, 0, 0, 0, "untouched")
    end
end

function T.reads_outside_wrap_as_the_mode_says()
    local tex = X2._ctor(0, 4, 1, 4, false)
    for x = 0, 3 do X2.SetPixel_Ex(tex, x, 0, x / 4, 0, 0, 1) end
    local cases = {{0, 5, 1}, {0, -1, 3}, {1, 5, 3}, {1, -2, 0}, {2, 5, 2}, {2, -1, 0}, {3, -1, 0}, {3, 9, 3}}
    for _, c in ipairs(cases) do
        X.set_wrapModeU(tex, c[1])
        expectColor(X2.GetPixel(tex, c[2], 0), c[3] / 4, 0, 0, 1, string.format("mode %d at %d", c[1], c[2]))
    end
end

function T.blocks_of_pixels_go_in_and_come_out_row_by_row()
    local tex = X2._ctor(0, 3, 3, 4, false)
    local colors = {}
    for i = 1, 9 do colors[i] = {r = i / 10, g = 0, b = 0, a = 1} end
    X2.SetPixels(tex, colors)
    local all = X2.GetPixels(tex)
    assert(#all == 9)
    for i = 1, 9 do expectColor(all[i], i / 10, 0, 0, 1, "pixel " .. i) end
    expectColor(X2.GetPixel(tex, 2, 0), 0.3, 0, 0, 1, "row 0 is the first")
    X2.SetPixels(tex, 1, 1, 2, 1, {{r = 1, g = 1, b = 1, a = 1}, {r = 0, g = 1, b = 0, a = 1}})
    local block = X2.GetPixels(tex, 1, 1, 2, 2)
    expectColor(block[1], 1, 1, 1, 1, "block 1")
    expectColor(block[2], 0, 1, 0, 1, "block 2")
    expectColor(block[3], 0.8, 0, 0, 1, "block 3")
    fails("outside the 3 x 3 texture", X2.GetPixels, tex, 2, 2, 2, 1)
    fails("2 colours for a block of 3 x 3", X2.SetPixels, tex, {colors[1], colors[2]})
end

function T.apply_counts_updates_and_can_drop_readability()
    local tex = X2._ctor(0, 2, 2)
    local before = X.get_updateCount(tex)
    X2.Apply(tex)
    X2.Apply(tex, false)
    X.IncrementUpdateCount(tex)
    assert(X.get_updateCount(tex) == before + 3)
    X2.Apply(tex, true, true)
    assert(not X.get_isReadable(tex))
    fails("is not readable", X2.GetPixel, tex, 0, 0)
    fails("is not readable", X2.EncodeToPNG, tex)
end

function T.png_export_starts_with_the_signature()
    local tex = X2._ctor(0, 2, 2, 4, false)
    X2.SetPixel_Ex(tex, 0, 0, 1, 0, 0, 1)
    local png = X2.EncodeToPNG(tex)
    assert(type(png) == "string" and #png > 8)
    assert(png:sub(1, 8) == "\137PNG\r\n\26\n", "signature")
end

function T.white_and_black_textures_are_shared()
    local white = X2.get_whiteTexture(0)
    assert(X2.get_whiteTexture(0) == white, "the same id")
    assert(X.get_width(white) == 4 and not X.get_isReadable(white))
    assert(X2.get_blackTexture(0) ~= white)
end

return T
