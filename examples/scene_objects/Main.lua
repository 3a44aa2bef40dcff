-- Builds a small scene from primitives through the facades: a cube that destroys itself after
-- half a second of engine time, a sphere that orbits a pivot and reports, frame by frame, what
-- moved through hasChanged. Quits once the cube has gone.
local F, U = OrnFramework, LuaUtils
local LogType = F.OrnLog.LogType
local O, S, T = U.ObjectEx, U.SceneObjectEx, U.TransformEx
local P = Engine.PrimitiveType

local cube, pivot, sphere, floor
local destroyAt, frame = nil, 0

local function log(text) F.OrnLog.Log(text, LogType.Game) end

function Main()
    floor = S.CreatePrimitive(0, P.Plane)
    cube = S.CreatePrimitive(0, P.Cube)
    pivot = S._ctor(0, "Pivot")
    sphere = S.CreatePrimitive(pivot, P.Sphere)
    T.SetParent(S.get_transform(sphere), S.get_transform(pivot))
    T.set_localPosition_Ex(S.get_transform(sphere), 2, 0.5, 0)
    S.set_isStatic(floor, true)
    local names = {}
    local e = T.GetEnumerator(S.get_transform(pivot))
    while e:MoveNext() do names[#names + 1] = e.Current.name end
    log("pivot children: " .. table.concat(names, ", ") .. "; hierarchy of "
        .. T.get_hierarchyCount(S.get_transform(sphere)))
    local mesh = U.Core.GetObject(S.GetComponent(sphere, Engine.MeshFilter)).sharedMesh
    log(string.format("the sphere's mesh has %d vertices", #mesh.vertices))
    O.Destroy(0, cube, 0.5)
    destroyAt = Engine.Time.time + 0.5
end

function Update()
    frame = frame + 1
    local pivotT, sphereT, floorT = S.get_transform(pivot), S.get_transform(sphere), S.get_transform(floor)
    for _, t in ipairs({pivotT, sphereT, floorT}) do T.set_hasChanged(t, false) end
    T.Rotate(pivotT, 0, 30, 0)
    if T.get_hasChanged(floorT) or not T.get_hasChanged(sphereT) then
        error("turning the pivot moves the sphere and leaves the floor")
    end
    local gone = not pcall(O.get_name, cube)
    if gone then
        if Engine.Time.time < destroyAt then error("the cube went before its time") end
        log(string.format("the cube went in frame %d at %.2f s", frame, Engine.Time.time))
        Engine.Application.quit(0)
    elseif frame > 100 then
        error("the cube is still there")
    end
end
