-- The texture facades as a painting script uses them: sizes and modes, pixels that read back
-- what was written, and the errors of impossible sizes and blocks; then global settings and
-- memory figures, mip chains, Color32 pixels, bilinear reads, raw data, compression,
-- external textures, atlases and reads of the screen.
local checks = require("checks")
local fails = checks.fails
local U = LuaUtils
local X, X2 = U.TextureEx, U.Texture2DEx
local RGBA32, RGB24, ARGB32 = 4, 3, 5
local T = {}

local function near(a, b, tolerance) return checks.near(a, b, tolerance or 1 / 255) end
local function expectColor(c, r, g, b, a, what)
    assert(near(c.r, r) and near(c.g, g) and near(c.b, b) and near(c.a, a),
        string.format("%s: got (%g, %g, %g, %g), want (%g, %g, %g, %g)", what, c.r, c.g, c.b, c.a, r, g, b, a))
end

local function expectRGBA(c, want, what) expectColor(c, want[1], want[2], want[3], want[4], what) end
local function solid(w, h, color, mipChain)
    local tex = X2._ctor(0, w, h, RGBA32, mipChain or false)
    local colors = {}
    for i = 1, w * h do colors[i] = {r = color[1], g = color[2], b = color[3], a = color[4]} end
    X2.SetPixels(tex, colors)
    return tex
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

function T.global_settings_read_back_and_refuse_impossible_values()
    local cases = {
        {"masterTextureLimit", 2, 0, -1, "masterTextureLimit is 0 or more, not -1"},
        {"anisotropicFiltering", 2, 1, 3, "no anisotropic filtering mode 3"},
        {"streamingTextureForceLoadAll", true, false},
        {"streamingTextureDiscardUnusedMips", true, false},
    }
    for _, c in ipairs(cases) do
        X["set_" .. c[1]](7, c[2])
        assert(X["get_" .. c[1]](8) == c[2], c[1])
        if c[4] ~= nil then fails(c[5], X["set_" .. c[1]], 0, c[4]) end
        X["set_" .. c[1]](0, c[3])
        assert(X["get_" .. c[1]](0) == c[3], c[1] .. " restored")
    end
    X.SetGlobalAnisotropicFilteringLimits(0, 2, 8)
    fails("forced minimum anisotropic level 9 is above the maximum 4", X.SetGlobalAnisotropicFilteringLimits, 0, 9, 4)
    fails("global maximum anisotropic level is 1 to 16", X.SetGlobalAnisotropicFilteringLimits, 0, 1, 17)
    X.SetGlobalAnisotropicFilteringLimits(0, -1, -1)
    X.SetStreamingTextureMaterialDebugProperties(0)
    for _, name in ipairs({"totalTextureMemory", "streamingTextureCount", "nonStreamingTextureCount"}) do
        assert(X["set_" .. name] == nil, name .. " is read-only")
    end
end

function T.memory_figures_follow_the_live_textures_and_their_mip_chains()
    local function figures()
        return {total = X.get_totalTextureMemory(0), current = X.get_currentTextureMemory(0),
                nonStreaming = X.get_nonStreamingTextureMemory(0), desired = X.get_desiredTextureMemory(0),
                target = X.get_targetTextureMemory(0), count = X.get_nonStreamingTextureCount(0)}
    end
    local function limitedDesired()
        X.set_masterTextureLimit(0, 1)
        local desired = X.get_desiredTextureMemory(0)
        X.set_masterTextureLimit(0, 0)
        return desired
    end
    local before, limitedBefore = figures(), limitedDesired()
    local flat = X2._ctor(0, 4, 4, RGBA32, false)
    local chained = X2._ctor(0, 4, 4, RGBA32, true)
    local after = figures()
    -- 4x4 is 64 bytes; the chain adds 2x2 and 1x1.
    for _, name in ipairs({"total", "current", "nonStreaming", "desired", "target"}) do
        assert(after[name] - before[name] == 64 + 84, name .. " grew by " .. (after[name] - before[name]))
    end
    assert(after.count == before.count + 2)
    assert(limitedDesired() - limitedBefore == 64 + 20, "the top level of the chain is left out")
    X2.Apply(chained, true, true)
    assert(X.get_totalTextureMemory(0) == after.total, "a texture no longer readable still takes memory")
    U.ObjectEx.DestroyImmediate(0, flat)
    U.ObjectEx.DestroyImmediate(0, chained)
    assert(X.get_totalTextureMemory(0) == before.total and X.get_nonStreamingTextureCount(0) == before.count)
    local streaming = {"streamingMipmapUploadCount", "streamingRendererCount", "streamingTextureCount",
                       "streamingTexturePendingLoadCount", "streamingTextureLoadingCount"}
    for _, name in ipairs(streaming) do assert(X["get_" .. name](0) == 0, name) end
end

function T.sizes_are_fixed_except_through_resize()
    local tex = X2._ctor(0, 8, 2)
    fails("cannot be set: Texture2D.Resize changes it", X.set_width, tex, 4)
    fails("cannot be set: Texture2D.Resize changes it", X.set_height, tex, 4)
    fails("dimension of texture", X.set_dimension, tex, 3)
    local texel = X.get_texelSize(tex)
    assert(texel.x == 1 / 8 and texel.y == 1 / 2)
    assert(X2.Resize(tex, 4, 4, RGB24, false) == true)
    assert(X.get_width(tex) == 4 and X2.get_format(tex) == RGB24 and X2.get_mipmapCount(tex) == 1)
    assert(X2.Resize(tex, 16, 2) and X2.get_format(tex) == RGB24 and X.get_texelSize(tex).x == 1 / 16)
end

function T.native_pointers_are_nonzero_stable_and_distinct()
    local a, b = X2._ctor(0, 2, 2), X2._ctor(0, 2, 2)
    local pa = X.GetNativeTexturePtr(a)
    assert(pa ~= 0 and X.GetNativeTexturePtr(a) == pa and X.GetNativeTexturePtr(b) ~= pa)
end

function T.the_flags_constructor_makes_the_mip_chain_from_its_flags()
    local cases = {{{8, 8, RGBA32, 1}, 4}, {{8, 8, RGBA32, 0}, 1}, {{8, 2, RGB24, 65}, 4}}
    for i, c in ipairs(cases) do
        local tex = X2._ctor(0, unpack(c[1]))
        assert(X2.get_mipmapCount(tex) == c[2], "case " .. i)
    end
    fails("flags 2 are not MipChain (1) and Crunch (64)", X2._ctor, 0, 8, 8, RGBA32, 2)
end

function T.apply_box_filters_the_mip_chain()
    local tex = X2._ctor(0, 4, 2, RGBA32, true)
    assert(X2.get_mipmapCount(tex) == 3)
    for y = 0, 1 do
        for x = 0, 3 do X2.SetPixel_Ex(tex, x, y, x < 2 and 1 or 0, y, 0, 1) end
    end
    X2.Apply(tex)
    local level1 = X2.GetPixels(tex, 1)
    assert(#level1 == 2, "level 1 is 2 x 1")
    expectRGBA(level1[1], {1, 0.5, 0, 1}, "left half")
    expectRGBA(level1[2], {0, 0.5, 0, 1}, "right half")
    expectRGBA(X2.GetPixels(tex, 2)[1], {0.5, 0.5, 0, 1}, "the last level")
    -- A level written by hand stays until mipmaps are updated.
    X2.SetPixels(tex, {{r = 0, g = 0, b = 1, a = 1}}, 2)
    X2.Apply(tex, false)
    expectRGBA(X2.GetPixels(tex, 0, 0, 1, 1, 2)[1], {0, 0, 1, 1}, "kept without updateMipmaps")
    X2.SetPixels(tex, 1, 0, 1, 1, {{r = 1, g = 1, b = 1, a = 1}}, 1)
    expectRGBA(X2.GetPixels(tex, 1, 0, 1, 1, 1)[1], {1, 1, 1, 1}, "block write at level 1")
    X2.Apply(tex, true)
    expectRGBA(X2.GetPixels(tex, 2)[1], {0.5, 0.5, 0, 1}, "remade from level 0")
    fails("has mip levels 0 to 2, not 3", X2.GetPixels, tex, 3)
    fails("outside the 2 x 1 texture", X2.GetPixels, tex, 0, 0, 2, 2, 1)
    fails("has mip levels 0 to 0, not 1", X2.SetPixels, X2._ctor(0, 2, 2, RGBA32, false), {}, 1)
end

function T.color32_pixels_go_in_and_come_out_as_bytes()
    local tex = X2._ctor(0, 2, 2, RGBA32, true)
    local four = {{r = 255, g = 0, b = 0, a = 255}, {r = 0, g = 255, b = 0, a = 128},
                  {r = 0, g = 0, b = 255, a = 0}, {r = 10, g = 20, b = 30, a = 40}}
    X2.SetPixels32(tex, four)
    local back = X2.GetPixels32(tex)
    for i = 1, 4 do
        for _, k in ipairs({"r", "g", "b", "a"}) do assert(back[i][k] == four[i][k], i .. k) end
    end
    expectRGBA(X2.GetPixel(tex, 1, 0), {0, 1, 0, 128 / 255}, "the same pixel as a Color")
    X2.SetPixels32(tex, {{r = 1, g = 2, b = 3, a = 4}}, 1)
    assert(X2.GetPixels32(tex, 1)[1].b == 3, "level 1")
    X2.SetPixels32(tex, 1, 1, 1, 1, {{r = 9, g = 9, b = 9, a = 9}})
    assert(X2.GetPixels32(tex)[4].r == 9, "block")
    X2.SetPixels32(tex, 0, 0, 1, 1, {{r = 7, g = 7, b = 7, a = 7}}, 1)
    assert(X2.GetPixels32(tex, 1)[1].r == 7, "block at level 1")
    fails("Color32", X2.SetPixels32, tex, {{r = 256, g = 0, b = 0, a = 0}, four[2], four[3], four[4]})
    fails("Color32", X2.SetPixels32, tex, {{r = 1.5, g = 0, b = 0, a = 0}, four[2], four[3], four[4]})
    fails("3 colours for a block of 2 x 2", X2.SetPixels32, tex, {four[1], four[2], four[3]})
end

function T.bilinear_reads_filter_between_pixels_as_the_wrap_mode_says()
    local tex = X2._ctor(0, 2, 1, RGBA32, false)
    X2.SetPixel_Ex(tex, 0, 0, 0, 0, 0, 1)
    X2.SetPixel_Ex(tex, 1, 0, 1, 1, 1, 1)
    local cases = {
        {1, 0.5, 0.5, 0.5}, {1, 0.25, 0.5, 0}, {1, 0.75, 0.5, 1}, {1, 0.375, 0.5, 0.25},
        {1, 0, 0.5, 0}, {0, 0, 0.5, 0.5}, {0, 1, 0.5, 0.5}, {0, 0.375, 0.9, 0.25},
    }
    for _, c in ipairs(cases) do
        X.set_wrapMode(tex, c[1])
        local got = X2.GetPixelBilinear(tex, c[2], c[3])
        expectRGBA(got, {c[4], c[4], c[4], 1}, string.format("mode %d at u %g", c[1], c[2]))
    end
    fails("u and v must be finite", X2.GetPixelBilinear, tex, 0 / 0, 0)
    fails("u and v must be finite", X2.GetPixelBilinear, tex, 0, math.huge)
    expectRGBA(X2.GetPixelBilinear(tex, 1e30, 0), {0, 0, 0, 1}, "far away")
end

function T.raw_data_is_laid_out_as_the_format_says_and_loads_back()
    local cases = {
        {RGB24, {10, 20, 30, 40}, string.char(10, 20, 30)},
        {RGBA32, {10, 20, 30, 40}, string.char(10, 20, 30, 40)},
        {ARGB32, {10, 20, 30, 40}, string.char(40, 10, 20, 30)},
        {14, {10, 20, 30, 40}, string.char(30, 20, 10, 40)},
        {1, {10, 20, 30, 40}, string.char(40)},
    }
    for _, c in ipairs(cases) do
        local tex = X2._ctor(0, 1, 1, c[1], false)
        local p = c[2]
        X2.SetPixels32(tex, {{r = p[1], g = p[2], b = p[3], a = p[4]}})
        local raw = X2.GetRawTextureData(tex)
        assert(raw == c[3], "format " .. c[1] .. " raw " .. raw:byte(1, -1))
        local other = X2._ctor(0, 1, 1, c[1], false)
        X2.LoadRawTextureData(other, raw)
        assert(X2.GetRawTextureData(other) == raw, "loads back, format " .. c[1])
    end
    local chained = X2._ctor(0, 2, 2, RGB24, true)
    assert(#X2.GetRawTextureData(chained) == (4 + 1) * 3, "every level")
    X2.LoadRawTextureData(chained, string.rep("\1\2\3", 5), 15)
    assert(X2.GetPixels32(chained, 1)[1].g == 2 and X2.GetPixels32(chained, 1)[1].a == 255)
    fails("14 bytes of raw data for texture '', which takes 15", X2.LoadRawTextureData, chained, string.rep("x", 14))
    fails("a size of 16 for 15 bytes", X2.LoadRawTextureData, chained, string.rep("x", 15), 16)
end

function T.compress_switches_to_a_compressed_format_and_keeps_pixels()
    local cases = {{RGBA32, 12}, {ARGB32, 12}, {RGB24, 10}, {1, 1}}
    for _, c in ipairs(cases) do
        local tex = X2._ctor(0, 2, 2, c[1], false)
        X2.SetPixel_Ex(tex, 1, 1, 0.2, 0.4, 0.6, 1)
        X2.Compress(tex, true)
        assert(X2.get_format(tex) == c[2], "format " .. c[1])
        assert(X.get_isReadable(tex))
        if c[1] ~= 1 then expectRGBA(X2.GetPixel(tex, 1, 1), {0.2, 0.4, 0.6, 1}, "kept " .. c[1]) end
    end
end

function T.mip_levels_are_all_resident_and_requests_read_back()
    local tex = X2._ctor(0, 8, 8, RGBA32, true)
    assert(X2.get_streamingMipmaps(tex) == false and X2.get_streamingMipmapsPriority(tex) == 0)
    assert(X2.set_streamingMipmaps == nil and X2.set_desiredMipmapLevel == nil)
    X2.set_requestedMipmapLevel(tex, 2)
    assert(X2.get_requestedMipmapLevel(tex) == 2 and X2.get_desiredMipmapLevel(tex) == 2)
    assert(X2.get_loadedMipmapLevel(tex) == 0 and X2.get_loadingMipmapLevel(tex) == 0)
    assert(X2.IsRequestedMipmapLevelLoaded(tex))
    X2.ClearRequestedMipmapLevel(tex)
    assert(X2.get_requestedMipmapLevel(tex) == 0 and X2.get_desiredMipmapLevel(tex) == 0)
    X.set_masterTextureLimit(0, 9)
    assert(X2.get_desiredMipmapLevel(tex) == 3, "the limit within the chain")
    X.set_masterTextureLimit(0, 0)
    fails("has mip levels 0 to 3, not 4", X2.set_requestedMipmapLevel, tex, 4)
end

function T.external_textures_show_the_texture_behind_the_native_pointer()
    local source = solid(4, 4, {1, 0, 0, 1})
    local ptr = X.GetNativeTexturePtr(source)
    local owner = X2._ctor(0, 1, 1)
    local ext = X2.CreateExternalTexture(owner, 2, 2, RGBA32, false, false, ptr)
    assert(U.Core.DependentsOf(owner)[1] == ext, "registered under the owner")
    assert(X.GetNativeTexturePtr(ext) == ptr, "over the same native texture")
    expectRGBA(X2.GetPixel(ext, 1, 1), {1, 0, 0, 1}, "the source's pixels")
    local blank = X2.CreateExternalTexture(0, 3, 3, RGBA32, false, false, 12345)
    assert(X.get_width(blank) == 3)
    expectRGBA(X2.GetPixel(blank, 2, 2), {0, 0, 0, 0}, "no texture behind it")
    local green = solid(2, 2, {0, 1, 0, 1})
    local count = X.get_updateCount(ext)
    X2.UpdateExternalTexture(ext, X.GetNativeTexturePtr(green))
    expectRGBA(X2.GetPixel(ext, 0, 0), {0, 1, 0, 1}, "moved over another")
    assert(X.get_updateCount(ext) == count + 1)
    fails("needs a native texture, not 0", X2.CreateExternalTexture, 0, 2, 2, RGBA32, false, false, 0)
    fails("needs a native texture, not 0", X2.UpdateExternalTexture, ext, 0)
end

function T.generate_atlas_answers_whether_the_sizes_fit()
    local cases = {
        {{{x = 32, y = 32}, {x = 32, y = 32}}, 0, 64, true},
        {{{x = 32, y = 32}, {x = 32, y = 32}, {x = 32, y = 32}, {x = 32, y = 32}}, 0, 64, true},
        {{{x = 32, y = 32}, {x = 32, y = 32}, {x = 32, y = 32}, {x = 32, y = 32}}, 1, 64, false},
        {{{x = 65, y = 1}}, 0, 64, false},
        {{{x = 10.5, y = 10}}, 0, 11, true},
        {{}, 0, 1, true},
    }
    for i, c in ipairs(cases) do
        assert(X2.GenerateAtlas(0, c[1], c[2], c[3], {}) == c[4], "case " .. i)
    end
    fails("size 1 of the atlas, -1 x 2", X2.GenerateAtlas, 0, {{x = -1, y = 2}}, 0, 64, {})
    fails("padding is 0 or more", X2.GenerateAtlas, 0, {}, -2, 64, {})
end

function T.pack_textures_places_every_texture_in_the_atlas()
    local colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}
    local sizes = {{8, 8}, {4, 4}, {8, 2}}
    local textures = {}
    for i = 1, 3 do textures[i] = solid(sizes[i][1], sizes[i][2], colors[i]) end
    local atlas = X2._ctor(0, 1, 1)
    local rects = X2.PackTextures(atlas, textures, 1)
    local w, h = X.get_width(atlas), X.get_height(atlas)
    assert(w == 16 and h == 16, "smallest power-of-two atlas: " .. w .. "x" .. h)
    assert(X2.get_mipmapCount(atlas) == 5, "the atlas keeps its mip chain")
    assert(#rects == 3)
    for i, r in ipairs(rects) do
        assert(near(r.width * w, sizes[i][1], 1e-6) and near(r.height * h, sizes[i][2], 1e-6), "size " .. i)
        local cx, cy = math.floor((r.x + r.width / 2) * w), math.floor((r.y + r.height / 2) * h)
        expectRGBA(X2.GetPixel(atlas, cx, cy), colors[i], "texture " .. i .. " in its place")
    end
    -- Too big for the maximum: halved until they fit.
    local small = X2._ctor(0, 1, 1)
    local halved = X2.PackTextures(small, textures, 0, 8, true)
    assert(X.get_width(small) <= 8 and X.get_height(small) <= 8 and not X.get_isReadable(small))
    assert(near(halved[1].width * X.get_width(small), 4, 1e-6), "the 8x8 texture halved")
    X2.Apply(textures[2], false, true)
    fails("to pack is not readable", X2.PackTextures, X2._ctor(0, 1, 1), textures, 0)
    fails("maximum atlas size is 1 to 16384 pixels, not 0", X2.PackTextures, atlas, textures, 0, 0)
end

function T.read_pixels_copies_the_screen_the_main_camera_clears()
    local tex = X2._ctor(0, 4, 4, RGBA32, false)
    local hasMain = pcall(U.CameraEx.get_main, 0)
    if not hasMain then
        X2.ReadPixels_Ex(tex, 0, 0, 2, 2, 0, 0)
        expectRGBA(X2.GetPixel(tex, 1, 1), {0, 0, 0, 1}, "black without a camera")
    end
    local cam = U.CameraEx._ctor(0)
    local obj = U.ComponentEx.get_sceneObject(cam)
    U.SceneObjectEx.set_tag(obj, "MainCamera")
    U.CameraEx.set_backgroundColor_Ex(cam, 0.2, 0.4, 0.6, 1)
    U.CameraEx.set_rect_Ex(cam, 0, 0, 0.5, 1)
    if U.CameraEx.get_main(0) == cam then
        X2.ReadPixels_Ex(tex, 638, 10, 4, 1, 0, 3, false)
        expectRGBA(X2.GetPixel(tex, 1, 3), {0.2, 0.4, 0.6, 1}, "inside the viewport")
        expectRGBA(X2.GetPixel(tex, 2, 3), {0, 0, 0, 1}, "outside the viewport")
        expectRGBA(X2.GetPixel(tex, 0, 0), {0, 0, 0, hasMain and 0 or 1}, "untouched")
    end
    local cases = {
        {{-1, 0, 2, 2, 0, 0}, "outside the 1280 x 720 screen"},
        {{1279, 0, 2, 1, 0, 0}, "outside the 1280 x 720 screen"},
        {{0, 0, 2, 2, 3, 3}, "outside the 4 x 4 texture"},
        {{0 / 0, 0, 1, 1, 0, 0}, "outside the 1280 x 720 screen"},
        {{0, 0, 1e300, 1, 0, 0}, "outside the 1280 x 720 screen"},
    }
    for _, c in ipairs(cases) do fails(c[2], X2.ReadPixels_Ex, tex, unpack(c[1])) end
    U.ObjectEx.DestroyImmediate(0, obj)
end

return T
