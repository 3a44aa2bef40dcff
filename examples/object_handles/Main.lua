-- Builds a small hierarchy through the facades, holds it by ids, destroys it and quits once
-- the per-frame removal pass has dropped the ids of everything that went.
local F, U = OrnFramework, LuaUtils
local LogType = F.OrnLog.LogType
local S, T = U.SceneObjectEx, U.TransformEx

local root, ship, ids
local frame = 0

function Main()
    ship = S._ctor(0, "Ship")
    local shipT = S.get_transform(ship)
    local turret = S._ctor(ship, "Turret")
    T.SetParent(S.get_transform(turret), shipT)
    T.set_localPosition_Ex(S.get_transform(turret), 0, 1, 0)
    T.Rotate(shipT, 0, 90, 0)
    local p = T.get_position(S.get_transform(turret))
    F.OrnLog.Log(string.format("turret at (%g, %g, %g), ship faces x %.0f", p.x, p.y, p.z,
        T.get_forward(shipT).x), LogType.Game)
    root = U.Common.AppendRoot(ship)
    ids = { U.RootEx.GetSceneObjectID(root, "Turret"), U.RootEx.GetComponentID(root, "Turret", "Transform"), root }
    U.ObjectEx.Destroy(0, ship)
end

function Update()
    frame = frame + 1
    if frame < 3 then return end
    for _, id in ipairs(ids) do
        if U.Core.Contains(id) then error("id " .. id .. " is still registered") end
    end
    F.OrnLog.Log("the removal pass dropped " .. #ids .. " ids", LogType.Game)
    Engine.Application.quit(0)
end
