-- A camera turns on the spot and reports which of four props it would draw; each prop gets
-- its own tint through a property block (the shared material stays as it was) and the
-- nearest one moves to a sorting layer of its own.
local F, U = OrnFramework, LuaUtils
local LogType = F.OrnLog.LogType
local R, SO, TR = U.RendererEx, U.SceneObjectEx, U.TransformEx

local function prop(name, x, z, material)
    local obj = SO._ctor(0, name)
    TR.set_position_Ex(SO.get_transform(obj), x, 0, z)
    local filter = U.Core.GetObject(SO.AddComponent(obj, "MeshFilter"))
    local mesh = Engine.Mesh.New(name)
    mesh.vertices = {{x = -1, y = -1, z = -1}, {x = 1, y = 1, z = 1}}
    filter.sharedMesh = mesh
    local r = SO.AddComponent(obj, "MeshRenderer")
    R.set_sharedMaterial(r, material)
    return r
end

function Main()
    local material = U.MaterialEx._ctor(0, U.Core.AddObject(Engine.Shader.New("Diffuse")))
    local props = {
        north = prop("north", 0, 20, material), east = prop("east", 20, 0, material),
        south = prop("south", 0, -20, material), west = prop("west", -20, 0, material),
    }
    local tint = Engine.MaterialPropertyBlock.New()
    local names = {"north", "east", "south", "west"}
    for i, name in ipairs(names) do
        tint:SetColor("_Color", {r = i / 4, g = 1 - i / 4, b = 0.5, a = 1})
        R.SetPropertyBlock(props[name], tint)
    end
    local front = Engine.SortingLayer.Add("Front")
    R.set_sortingLayerName(props.north, "Front")

    local cam = U.CameraEx._ctor(0)
    local camTr = U.ComponentEx.get_transform(cam)
    for angle = 0, 270, 90 do
        TR.set_eulerAngles_Ex(camTr, 0, angle, 0)
        local seen = {}
        for _, name in ipairs(names) do
            if R.get_isVisible(props[name]) then seen[#seen + 1] = name end
        end
        F.OrnLog.Log(string.format("facing %3d degrees: sees %s", angle, table.concat(seen, ", ")), LogType.Game)
    end
    local b = R.get_bounds(props.east)
    R.GetPropertyBlock(props.east, tint)
    local c = tint:GetColor("_Color")
    F.OrnLog.Log(string.format("east: bounds centre (%g, %g, %g), tint (%.2f, %.2f, %.2f); north on layer %s (%d)",
        b.center.x, b.center.y, b.center.z, c.r, c.g, c.b, R.get_sortingLayerName(props.north), front), LogType.Game)
    local ok, err = pcall(R.set_sortingLayerName, props.south, "Nowhere")
    F.OrnLog.Log("an unknown sorting layer: " .. (ok and "taken" or tostring(err)), LogType.Game)
    Engine.Application.quit(0)
end
