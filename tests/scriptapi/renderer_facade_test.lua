-- The renderer facades as a scene script uses them: settings that read back, the objects a
-- renderer refers to, property blocks, and where a renderer is and whether a camera sees it.
local checks = require("checks")
local expectVector, near, fails = checks.expectVector, checks.near, checks.fails
local U = LuaUtils
local R, MR = U.RendererEx, U.MeshRendererEx
local T = {}

local function contains(list, id)
    for _, v in ipairs(list) do if v == id then return true end end
    return false
end
-- A mesh renderer over a cube of side 2 around its origin.
local function cubeAt(x, y, z)
    local obj = U.SceneObjectEx._ctor(0, "cube")
    U.TransformEx.set_position_Ex(U.SceneObjectEx.get_transform(obj), x, y, z)
    local filter = U.Core.GetObject(U.SceneObjectEx.AddComponent(obj, "MeshFilter"))
    local mesh = Engine.Mesh.New("cube")
    local v = {}
    for i = 0, 7 do
        v[#v + 1] = {x = i % 2 * 2 - 1, y = math.floor(i / 2) % 2 * 2 - 1, z = math.floor(i / 4) * 2 - 1}
    end
    mesh.vertices = v
    filter.sharedMesh = mesh
    return U.SceneObjectEx.AddComponent(obj, "MeshRenderer"), obj
end

function T.constructors_make_a_scene_object_with_the_renderer()
    for _, c in ipairs({{R, "Renderer"}, {MR, "MeshRenderer"}}) do
        local r = c[1]._ctor(7001)
        assert(contains(U.Core.DependentsOf(7001), r), c[2] .. " is registered under the owner")
        assert(U.ObjectEx.get_name(r) == c[2])
        local obj = U.ComponentEx.get_sceneObject(r)
        assert(U.SceneObjectEx.GetComponent(obj, c[2]) == r)
        assert(R.get_enabled(r) and not R.get_isPartOfStaticBatch(r))
    end
    assert(MR.get_subMeshStartIndex(MR._ctor(0)) == 0)
end

function T.settings_read_back_what_was_written()
    local r = MR._ctor(0)
    local cases = {
        {"enabled", true, false}, {"shadowCastingMode", 1, 3}, {"receiveShadows", true, false},
        {"motionVectorGenerationMode", 1, 2}, {"lightProbeUsage", 1, 4}, {"reflectionProbeUsage", 1, 3},
        {"renderingLayerMask", 1, 0xFF00}, {"rendererPriority", 0, -7}, {"sortingOrder", 0, 12},
        {"allowOcclusionWhenDynamic", true, false}, {"lightmapIndex", -1, 2}, {"realtimeLightmapIndex", -1, 5},
    }
    for _, c in ipairs(cases) do
        local name, default, value = c[1], c[2], c[3]
        assert(MR["get_" .. name](r) == default, name .. " starts at its default")
        MR["set_" .. name](r, value)
        assert(R["get_" .. name](r) == value, name .. " reads back")
    end
    for _, name in ipairs({"lightmapScaleOffset", "realtimeLightmapScaleOffset"}) do
        local start = R["get_" .. name](r)
        assert(start.x == 1 and start.y == 1 and start.z == 0 and start.w == 0, name .. " starts at no scaling")
        assert(R["set_" .. name] == nil, name .. " is written with components")
        R["set_" .. name .. "_Ex"](r, 2, 0.5, 0.25, 0.75)
        local v = R["get_" .. name](r)
        assert(v.x == 2 and v.y == 0.5 and v.z == 0.25 and v.w == 0.75, name)
    end
    for _, name in ipairs({"bounds", "isVisible", "isPartOfStaticBatch", "worldToLocalMatrix", "localToWorldMatrix"}) do
        assert(R["get_" .. name] and not R["set_" .. name] and not R["set_" .. name .. "_Ex"], name .. " is read-only")
    end
    assert(MR.get_subMeshStartIndex and not MR.set_subMeshStartIndex)
end

function T.modes_that_do_not_exist_fail_and_leave_the_mode()
    local r = R._ctor(0)
    local cases = {
        {"shadowCastingMode", 4, "shadow casting mode"}, {"motionVectorGenerationMode", -1, "motion vector"},
        {"lightProbeUsage", 3, "light probe usage"}, {"reflectionProbeUsage", 9, "reflection probe usage"},
    }
    for _, c in ipairs(cases) do
        fails(c[3], R["set_" .. c[1]], r, c[2])
        assert(R["get_" .. c[1]](r) == 1, c[1] .. " is unchanged")
    end
end

function T.sorting_layers_by_name_and_id()
    local r = R._ctor(0)
    assert(R.get_sortingLayerName(r) == "Default" and R.get_sortingLayerID(r) == 0)
    local ui = Engine.SortingLayer.Add("Overlay")
    assert(ui ~= 0 and Engine.SortingLayer.Add("Overlay") == ui, "a name is added once")
    assert(Engine.SortingLayer.NameToID("Overlay") == ui and Engine.SortingLayer.IDToName(ui) == "Overlay")
    R.set_sortingLayerName(r, "Overlay")
    assert(R.get_sortingLayerID(r) == ui)
    R.set_sortingLayerID(r, 0)
    assert(R.get_sortingLayerName(r) == "Default")
    R.set_sortingLayerID(r, ui)
    fails('no sorting layer is named "Nowhere"', R.set_sortingLayerName, r, "Nowhere")
    fails("no sorting layer has the id 424242", R.set_sortingLayerID, r, 424242)
    assert(R.get_sortingLayerName(r) == "Overlay", "a refused layer leaves the old one")
    assert(Engine.SortingLayer.NameToID("Nowhere") == nil)
end

function T.object_properties_fail_when_unset_and_clear_with_zero()
    local r = MR._ctor(0)
    local anchorObj = U.SceneObjectEx._ctor(0, "anchor")
    local mesh = U.Core.AddObject(Engine.Mesh.New("streams"))
    local cases = {
        {R, "probeAnchor", U.SceneObjectEx.get_transform(anchorObj)},
        {R, "lightProbeProxyVolumeOverride", U.SceneObjectEx._ctor(0, "volume")},
        {MR, "additionalVertexStreams", mesh},
    }
    for _, c in ipairs(cases) do
        local facade, name, value = c[1], c[2], c[3]
        fails("no object", facade["get_" .. name], r)
        facade["set_" .. name](r, value)
        assert(facade["get_" .. name](r) == value, name .. " reads back")
        assert(contains(U.Core.DependentsOf(r), value), name .. " is registered under the renderer")
        facade["set_" .. name](r, 0)
        fails("no object", facade["get_" .. name], r)
    end
    R.set_probeAnchor(r, U.SceneObjectEx.get_transform(anchorObj))
    U.ObjectEx.DestroyImmediate(0, anchorObj)
    fails("no object", R.get_probeAnchor, r)
end

function T.property_blocks_are_copied_in_and_out()
    local r = MR._ctor(0)
    local block = Engine.MaterialPropertyBlock.New()
    assert(block.isEmpty and not R.HasPropertyBlock(r))
    block:SetFloat("_Glow", 0.5)
    block:SetColor("_Tint", {r = 1, g = 0.5, b = 0.25, a = 1})
    block:SetVector("_Wind", {x = 1, y = 2, z = 3, w = 4})
    R.SetPropertyBlock(r, block)
    assert(R.HasPropertyBlock(r))
    block:Clear()
    local out = Engine.MaterialPropertyBlock.New()
    out:SetFloat("_Stale", 9)
    R.GetPropertyBlock(r, out)
    assert(out:GetFloat("_Glow") == 0.5 and out:GetFloat("_Stale") == 0, "the renderer kept its own copy")
    local tint = out:GetColor("_Tint")
    assert(tint.r == 1 and tint.g == 0.5 and tint.b == 0.25 and tint.a == 1)
    local wind = out:GetVector("_Wind")
    assert(wind.x == 1 and wind.w == 4)
    R.SetPropertyBlock(r, nil)
    assert(not R.HasPropertyBlock(r), "nil removes the block")
    R.GetPropertyBlock(r, out)
    assert(out.isEmpty, "no block reads as an empty one")
    fails("needs a MaterialPropertyBlock", R.GetPropertyBlock, r, nil)
end

function T.property_blocks_per_material_index()
    local r = MR._ctor(0)
    local shader = U.Core.AddObject(Engine.Shader.New("Diffuse"))
    R.set_sharedMaterials(r, {U.MaterialEx._ctor(0, shader), U.MaterialEx._ctor(0, shader)})
    local block = Engine.MaterialPropertyBlock.New()
    block:SetInt("_Frame", 3)
    R.SetPropertyBlock(r, block, 1)
    assert(R.HasPropertyBlock(r))
    local out = Engine.MaterialPropertyBlock.New()
    R.GetPropertyBlock(r, out, 1)
    assert(out:GetInt("_Frame") == 3)
    R.GetPropertyBlock(r, out, 0)
    assert(out.isEmpty, "each material index has its own block")
    R.GetPropertyBlock(r, out)
    assert(out.isEmpty, "and the whole renderer one more")
    fails("material index 2 is outside the renderer's 2 materials", R.SetPropertyBlock, r, block, 2)
    fails("material index -1", R.GetPropertyBlock, r, out, -1)
end

function T.lists_given_to_the_engine_come_back_unchanged()
    local r = MR._ctor(0)
    local info = Engine.ReflectionProbeBlendInfo.New()
    local probes = {info}
    assert(R.GetClosestReflectionProbes(r, probes) == nil)
    assert(#probes == 1 and probes[1] == info, "nothing is written back")
    local shared = U.MaterialEx._ctor(0, U.Core.AddObject(Engine.Shader.New("Diffuse")))
    local mine = {shared}
    R.GetSharedMaterials(r, mine)
    assert(#mine == 1 and mine[1] == shared)
end

function T.bounds_follow_the_mesh_through_the_transform()
    local r, obj = cubeAt(50, 0, 0)
    local tr = U.SceneObjectEx.get_transform(obj)
    local b = R.get_bounds(r)
    expectVector(b.center, 50, 0, 0, "centre")
    expectVector(b.size, 2, 2, 2, "size")
    U.TransformEx.set_localScale_Ex(tr, 1, 3, 0.5)
    U.TransformEx.set_eulerAngles_Ex(tr, 0, 90, 0)
    b = R.get_bounds(r)
    expectVector(b.size, 1, 6, 2, "scaled, then turned a quarter about y")
    local m = R.get_localToWorldMatrix(r)
    local t = U.TransformEx.get_localToWorldMatrix(tr)
    assert(near(m.m03, t.m03) and near(m.m11, t.m11) and near(m.m20, t.m20), "the transform's matrix")
    local inv = R.get_worldToLocalMatrix(r)
    assert(near(inv.m00 * 50 + inv.m03, 0) and near(inv.m10 * 50 + inv.m13, 0) and near(inv.m20 * 50 + inv.m23, 0),
        "its inverse takes the position back to the origin")
    local bare = R._ctor(0)
    U.TransformEx.set_position_Ex(U.ComponentEx.get_transform(bare), 1, 2, 3)
    local none = R.get_bounds(bare)
    expectVector(none.center, 1, 2, 3, "no mesh: at the position")
    expectVector(none.size, 0, 0, 0, "no mesh: no size")
end

function T.visible_to_a_camera_that_looks_at_it()
    local r, obj = cubeAt(9000, 0, 20)
    local cam = U.CameraEx._ctor(0)
    local camObj = U.ComponentEx.get_sceneObject(cam)
    local camTr = U.SceneObjectEx.get_transform(camObj)
    U.TransformEx.set_position_Ex(camTr, 9000, 0, 0)
    assert(R.get_isVisible(r), "straight ahead")
    U.TransformEx.set_eulerAngles_Ex(camTr, 0, 180, 0)
    assert(not R.get_isVisible(r), "behind the camera")
    U.TransformEx.set_eulerAngles_Ex(camTr, 0, 0, 0)
    local cases = {
        {"a disabled renderer", function() R.set_enabled(r, false) end, function() R.set_enabled(r, true) end},
        {"an inactive object", function() U.SceneObjectEx.SetActive(obj, false) end,
            function() U.SceneObjectEx.SetActive(obj, true) end},
        {"a disabled camera", function() U.CameraEx.set_enabled(cam, false) end,
            function() U.CameraEx.set_enabled(cam, true) end},
        {"a layer the camera culls", function() U.SceneObjectEx.set_layer(obj, 9) end,
            function() U.SceneObjectEx.set_layer(obj, 0) end},
        {"beyond the far plane", function() U.CameraEx.set_farClipPlane(cam, 10) end,
            function() U.CameraEx.set_farClipPlane(cam, 1000) end},
    }
    U.CameraEx.set_cullingMask(cam, -1 - 512)
    for _, c in ipairs(cases) do
        c[2]()
        assert(not R.get_isVisible(r), c[1] .. " is not seen")
        c[3]()
        assert(R.get_isVisible(r), c[1] .. ": seen again once restored")
    end
    U.ObjectEx.DestroyImmediate(0, camObj)
    assert(not R.get_isVisible(r), "no camera left to see it")
end

return T
