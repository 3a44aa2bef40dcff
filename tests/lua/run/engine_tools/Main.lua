-- Driven twice through `orn run` on one data folder (tests/lua/run/engine_tools.sh): the first
-- run stores preferences, the second (on iOS) reads them back after the restart. Each run
-- also clones, samples the navigation mesh and deletes an object in the middle of a frame.
local T = OrnFramework.OrnEngineTools
local P = OrnFramework.OrnPlatform
local text = "Hero of 中文 ü, 100% a+b"

local function check(ok, what)
    if not ok then
        print("engine tools: FAILED " .. what)
        Engine.Application.quit(3)
        error(what)
    end
end

function Main()
    local source = T.createSceneObject("Source", false)
    check(T.instantiate(source, "Hero").name == "Hero", "named clone")
    check(source.name == "Source", "the source keeps its name")

    Engine.NavMesh.AddTriangles({ { x = 0, y = 0, z = 0 }, { x = 8, y = 0, z = 0 }, { x = 0, y = 0, z = 8 } }, { 0, 1, 2 }, 0)
    local inside = T.sampleNavMeshPosition({ x = 1, y = 0.5, z = 1 }, 1, -1)
    check(math.abs(inside.y) < 1e-5, "sampling inside the range")
    check(T.sampleNavMeshPosition({ x = 1, y = 5, z = 1 }, 1, -1).y == 5, "sampling outside the range")

    local run = T.getDataInt("runs") + 1
    if run == 1 then
        check(T.getDataStr("text") == "", "a fresh store")
        T.setDataStr("text", text)
    else
        check(T.getDataStr("text") == text, "the string survived the restart")
    end
    T.setDataInt("runs", run)
    T.saveData()
    print("engine tools: run " .. run .. " stored")
end

local frame = 0
function Update()
    frame = frame + 1
    if frame ~= 2 then return end
    local victim = T.createSceneObject("Victim", false)
    T.deleteObjImmediate(victim)
    local ios = P.targetPlatform == P.PlatformName.Ios
    check(Engine.Object.exists(victim) == ios, "immediate deletion waits for the frame's end on iOS only")
    print("engine tools: run " .. T.getDataInt("runs") .. " ok (ios " .. tostring(ios) .. ")")
    Engine.Application.quit(0)
end
