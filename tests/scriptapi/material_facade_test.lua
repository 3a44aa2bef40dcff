-- The material facade as a rendering script uses it: properties keyed by name and by id that
-- read back, the list forms that give nothing back, passes and tags of the shader, blending
-- between two materials, and the errors of impossible input.
local checks = require("checks")
local identity = checks.identityMatrix
local fails = checks.fails
local U = LuaUtils
local M = U.MaterialEx
local T = {}

local function near(a, b, tolerance) return checks.near(a, b, tolerance or 1e-5) end
local function fields(v, names)
    local out = {}
    for i, n in ipairs(names) do out[i] = v[n] end
    return out
end
local function same(a, b)
    if type(a) ~= "table" then return a == b or (type(a) == "number" and type(b) == "number" and near(a, b)) end
    for k, v in pairs(a) do if not same(v, b[k]) then return false end end
    for k in pairs(b) do if a[k] == nil then return false end end
    return true
end
local function copyOf(list)
    local out = {}
    for i, v in ipairs(list) do out[i] = v end
    return out
end
local function shader(name, passes) return U.Core.AddObject(Engine.Shader.New(name, passes)) end
local function newMaterial() return M._ctor(0, shader("Standard")) end
local function texture() return U.Texture2DEx._ctor(0, 2, 2) end
local id = Engine.Shader.PropertyToID

local function matrix(base)
    local m = {}
    for c = 0, 3 do for r = 0, 3 do m["m" .. r .. c] = base + r + 4 * c end end
    return m
end

function T.constructor_takes_a_shader_or_a_material_and_nothing_else()
    local s = shader("Unlit")
    local a, b = M._ctor(0, s), M._ctor(0, s)
    assert(a > 0 and b > 0 and a ~= b, "a new material every call")
    M.SetMatrix(a, "_Frame", matrix(1))
    M.SetFloatArray(a, "_Weights", {1, 2})
    M.SetOverrideTag(a, "RenderType", "Cutout")
    local copy = M._ctor(0, a)
    assert(copy ~= a and M.get_shader(copy) == s)
    assert(same(M.GetMatrix(copy, "_Frame"), matrix(1)) and same(M.GetFloatArray(copy, "_Weights"), {1, 2}))
    assert(M.GetTag(copy, "RenderType", false) == "Cutout")
    assert(M._ctor(0, texture()) == -1, "a texture makes no material")
end

function T.a_new_material_draws_in_its_shaders_queue_until_it_sets_one()
    local cases = {{nil, 2000}, {"Transparent", 3000}, {"Geometry+1", 2001}, {"Overlay-10", 3990},
                   {"Background", 1000}, {"AlphaTest", 2450}, {"Sideways", 2000}, {"Transparent+x", 2000}}
    for _, c in ipairs(cases) do
        local s = Engine.Shader.New("Queued", {})
        if c[1] then s:SetTag("Queue", c[1]) end
        local m = M._ctor(0, U.Core.AddObject(s))
        assert(M.get_renderQueue(m) == c[2], tostring(c[1]) .. ": " .. M.get_renderQueue(m))
        M.set_renderQueue(m, 2500)
        assert(M.get_renderQueue(m) == 2500)
        M.set_renderQueue(m, -1)
        assert(M.get_renderQueue(m) == c[2], "-1 goes back to the shader's queue")
    end
end

function T.whole_material_properties_read_back()
    local m = newMaterial()
    local cases = {
        {"renderQueue", 2000, 3000}, {"globalIlluminationFlags", 4, 1}, {"doubleSidedGI", false, true},
        {"enableInstancing", false, true}, {"shaderKeywords", {}, {"FOG", "RIM"}},
    }
    for _, c in ipairs(cases) do
        assert(same(M["get_" .. c[1]](m), c[2]), c[1] .. " starts at the default")
        M["set_" .. c[1]](m, c[3])
        assert(same(M["get_" .. c[1]](m), c[3]), c[1])
    end
    M.set_shaderKeywords(m, {"A", "A", "B"})
    assert(same(M.get_shaderKeywords(m), {"A", "B"}) and M.IsKeywordEnabled(m, "B"))
    local split = {
        {"color", {"r", "g", "b", "a"}, {1, 1, 1, 1}, {0.5, 0.25, 0, 1}},
        {"mainTextureOffset", {"x", "y"}, {0, 0}, {0.5, 0.25}},
        {"mainTextureScale", {"x", "y"}, {1, 1}, {2, 3}},
    }
    for _, c in ipairs(split) do
        assert(same(fields(M["get_" .. c[1]](m), c[2]), c[3]), c[1] .. " default")
        assert(M["set_" .. c[1]] == nil, c[1] .. " is written with components only")
        M["set_" .. c[1] .. "_Ex"](m, unpack(c[4]))
        assert(same(fields(M["get_" .. c[1]](m), c[2]), c[4]), c[1])
    end
    assert(same(M.GetTextureScale(m, "_MainTex"), {x = 2, y = 3}), "mainTextureScale is the _MainTex scale")
    assert(M.set_passCount == nil and M.get_passCount(m) == 0)
end

-- Every property kind, written by one key form and read by the other.
function T.keyed_properties_read_back_by_name_and_by_id()
    local red = {r = 1, g = 0, b = 0, a = 1}
    local cases = {
        {"Float", "_Gloss", 0, 0.75, {0.75}},
        {"Int", "_Steps", 0, 7, {7}},
        {"Color", "_Tint", {r = 0, g = 0, b = 0, a = 0}, {r = 0.5, g = 0.25, b = 1, a = 1}, {0.5, 0.25, 1, 1}},
        {"Vector", "_Wind", {x = 0, y = 0, z = 0, w = 0}, {x = 1, y = 2, z = 3, w = 4}, {1, 2, 3, 4}},
        {"Matrix", "_Frame", identity(), matrix(2), {matrix(2)}},
        {"TextureOffset", "_Detail", {x = 0, y = 0}, {x = 0.5, y = 0.5}, {0.5, 0.5}},
        {"TextureScale", "_Detail", {x = 1, y = 1}, {x = 4, y = 2}, {4, 2}},
        {"FloatArray", "_Weights", {}, {0.5, 1.5}, {{0.5, 1.5}}},
        {"ColorArray", "_Palette", {}, {red, red}, {{red, red}}},
        {"VectorArray", "_Points", {}, {{x = 1, y = 0, z = 0, w = 1}}, {{{x = 1, y = 0, z = 0, w = 1}}}},
        {"MatrixArray", "_Bones", {}, {matrix(1), matrix(5)}, {{matrix(1), matrix(5)}}},
    }
    for _, c in ipairs(cases) do
        local kind, name, default, value, args = c[1], c[2], c[3], c[4], c[5]
        local set = M["Set" .. kind] or M["Set" .. kind .. "_Ex"]
        local get = M["Get" .. kind]
        for _, keys in ipairs({{name, id(name)}, {id(name), name}}) do
            local m = newMaterial()
            assert(same(get(m, keys[2]), default), kind .. " reads the default before it is set")
            set(m, keys[1], unpack(args))
            assert(same(get(m, keys[2]), value), kind .. " written by " .. type(keys[1]) .. " reads back")
            assert(M.HasProperty(m, keys[2]) or kind:find("Texture"), kind .. " is a property now")
        end
    end
    local m = newMaterial()
    M.SetInt(m, id("_Steps"), 3)
    assert(M.GetFloat(m, "_Steps") == 3, "integers are kept as numbers")
    assert(not M.HasProperty(m, "_Never") and not M.HasProperty(m, id("_Never")))
end

function T.unknown_ids_and_impossible_arrays_fail_clearly()
    local m = newMaterial()
    local unknown = 2000000000
    fails("no shader property has the id 2000000000", M.GetFloat, m, unknown)
    fails("no shader property has the id 2000000000", M.SetColor_Ex, m, unknown, 1, 1, 1, 1)
    fails("needs at least one element", M.SetFloatArray, m, "_Weights", {})
    fails("needs at least one element", M.SetMatrixArray, m, id("_Bones"), {})
    fails("the list of values is none", M.SetVectorArray, m, "_Points", nil)
    fails("the list of values is none", M.GetColorArray, m, id("_Palette"), nil)
    fails("no overload", M.SetFloatArray, m, "_Weights", {1, "two"})
end

function T.list_forms_answer_nothing_and_leave_the_list_unchanged()
    local m = newMaterial()
    local tex = texture()
    M.SetTexture(m, "_BumpMap", tex)
    M.SetFloatArray(m, "_Weights", {1, 2, 3})
    M.SetColorArray(m, id("_Palette"), {{r = 1, g = 1, b = 1, a = 1}})
    local cases = {
        {"GetFloatArray", "_Weights", {9}},
        {"GetFloatArray", id("_Weights"), {}},
        {"GetColorArray", "_Palette", {}},
        {"GetVectorArray", id("_Points"), {{x = 1, y = 2, z = 3, w = 4}}},
        {"GetMatrixArray", "_Bones", {matrix(3)}},
    }
    for _, c in ipairs(cases) do
        local before = copyOf(c[3])
        assert(select("#", M[c[1]](m, c[2], c[3])) == 0, c[1] .. " answers nothing")
        assert(same(c[3], before), c[1] .. " leaves the list as it was")
    end
    local names, ids = {"x"}, {1}
    assert(select("#", M.GetTexturePropertyNames(m, names)) == 0 and same(names, {"x"}))
    assert(select("#", M.GetTexturePropertyNameIDs(m, ids)) == 0 and same(ids, {1}))
    M.SetFloatArray(m, "_Weights", {4})
    assert(same(M.GetFloatArray(m, "_Weights"), {4}), "a new array replaces the old one")
end

function T.textures_cross_as_ids_and_missing_ones_fail()
    local m = newMaterial()
    fails("the member answered no object", M.get_mainTexture, m)
    fails("the member answered no object", M.GetTexture, m, "_BumpMap")
    local main, bump = texture(), texture()
    M.set_mainTexture(m, main)
    M.SetTexture(m, id("_BumpMap"), bump)
    assert(M.GetTexture(m, "_MainTex") == main and M.GetTexture(m, "_BumpMap") == bump)
    local listed = false
    for _, dependent in ipairs(U.Core.DependentsOf(m)) do listed = listed or dependent == bump end
    assert(listed, "the texture is a dependent of the material")
    assert(same(M.GetTexturePropertyNames(m), {"_BumpMap", "_MainTex"}))
    local ids = M.GetTexturePropertyNameIDs(m)
    assert(same(ids, {id("_BumpMap"), id("_MainTex")}) and type(ids[1]) == "number")
    M.SetTexture(m, "_BumpMap", 0)
    fails("the member answered no object", M.GetTexture, m, "_BumpMap")
    assert(M.HasProperty(m, "_BumpMap"), "an emptied texture property stays")
end

function T.buffers_are_held_by_name_and_by_id()
    local m = newMaterial()
    local buffer = Engine.ComputeBuffer.New(8, 16)
    assert(buffer.count == 8 and buffer.stride == 16 and buffer:IsValid())
    M.SetBuffer(m, "_Particles", buffer)
    M.SetBuffer(m, id("_Lights"), buffer)
    assert(M.HasProperty(m, "_Particles") and M.HasProperty(m, "_Lights"))
    buffer:Release()
    assert(not buffer:IsValid())
    fails("multiple of 4", Engine.ComputeBuffer.New, 8, 6)
    fails("at least 1 element", Engine.ComputeBuffer.New, 0, 4)
end

function T.passes_come_from_the_shader()
    local s = shader("Toon", {"FORWARD", "OUTLINE", "SHADOWCASTER"})
    assert(Engine.Shader.Find("Toon").passes[2] == "OUTLINE", "the shader found by name carries its passes")
    local m = M._ctor(0, s)
    assert(M.get_passCount(m) == 3)
    local cases = {{0, "FORWARD", true}, {2, "SHADOWCASTER", true}, {3, "", false}, {-1, "", false}}
    for _, c in ipairs(cases) do
        assert(M.GetPassName(m, c[1]) == c[2], "pass name " .. c[1])
        assert(M.SetPass(m, c[1]) == c[3], "SetPass " .. c[1])
    end
    assert(M.FindPass(m, "OUTLINE") == 1 and M.FindPass(m, "DEFERRED") == -1)
    assert(M.GetShaderPassEnabled(m, "OUTLINE"))
    M.SetShaderPassEnabled(m, "OUTLINE", false)
    assert(not M.GetShaderPassEnabled(m, "OUTLINE") and M.GetShaderPassEnabled(m, "FORWARD"))
    M.SetShaderPassEnabled(m, "OUTLINE", true)
    assert(M.GetShaderPassEnabled(m, "OUTLINE"))
end

function T.tags_come_from_overrides_the_shader_and_its_fallbacks()
    local base = Engine.Shader.New("Legacy/Base")
    base:SetTag("Queue", "Geometry")
    local s = Engine.Shader.New("Legacy/Rim")
    s:SetTag("RenderType", "Opaque")
    s.fallback = "Legacy/Base"
    local m = M._ctor(0, U.Core.AddObject(s))
    local cases = {
        {"RenderType", false, nil, "Opaque"},
        {"Queue", false, nil, ""},
        {"Queue", true, nil, "Geometry"},
        {"Missing", true, "Plain", "Plain"},
        {"Queue", false, "Plain", "Plain"},
    }
    for i, c in ipairs(cases) do
        local got = c[3] and M.GetTag(m, c[1], c[2], c[3]) or M.GetTag(m, c[1], c[2])
        assert(got == c[4], "tag case " .. i .. ": " .. got)
    end
    M.SetOverrideTag(m, "RenderType", "Transparent")
    assert(M.GetTag(m, "RenderType", false) == "Transparent")
    M.SetOverrideTag(m, "RenderType", "")
    assert(M.GetTag(m, "RenderType", false) == "Opaque", "an empty override drops it")
end

function T.lerp_blends_colours_numbers_and_vectors_with_t_clamped()
    local a, b = newMaterial(), newMaterial()
    M.SetColor_Ex(a, "_Tint", 0, 0, 0, 1)
    M.SetColor_Ex(b, "_Tint", 1, 0.5, 0, 1)
    M.SetFloat(a, "_Gloss", 2)
    M.SetFloat(b, "_Gloss", 4)
    M.SetVector_Ex(b, "_Wind", 4, 8, 0, 0)
    local cases = {{0.25, {0.25, 0.125, 0, 1}, 2.5, 1}, {2, {1, 0.5, 0, 1}, 4, 4}, {-1, {0, 0, 0, 1}, 2, 0}}
    for _, c in ipairs(cases) do
        local m = newMaterial()
        M.Lerp(m, a, b, c[1])
        local tint = M.GetColor(m, "_Tint")
        assert(same(fields(tint, {"r", "g", "b", "a"}), c[2]), "colour at t = " .. c[1])
        assert(near(M.GetFloat(m, id("_Gloss")), c[3]), "number at t = " .. c[1])
        assert(near(M.GetVector(m, "_Wind").x, c[4]), "a vector only the end has blends from zero")
    end
    M.Lerp(a, a, b, 0.5)
    assert(near(M.GetFloat(a, "_Gloss"), 3), "the start may be the target")
    fails("Lerp needs a start and an end material", M.Lerp, a, 0, b, 0.5)
end

function T.copy_properties_keeps_the_shader()
    local s1, s2 = shader("One"), shader("Two")
    local from, to = M._ctor(0, s1), M._ctor(0, s2)
    M.SetFloat(from, "_Gloss", 0.5)
    M.EnableKeyword(from, "FOG")
    M.set_renderQueue(from, 2450)
    M.CopyPropertiesFromMaterial(to, from)
    assert(M.GetFloat(to, "_Gloss") == 0.5 and M.IsKeywordEnabled(to, "FOG") and M.get_renderQueue(to) == 2450)
    assert(M.get_shader(to) == s2)
    fails("CopyPropertiesFromMaterial needs a material", M.CopyPropertiesFromMaterial, to, 0)
end

return T
