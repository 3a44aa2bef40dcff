-- The diagnostics from a game's side: the profiler overlay with its console, a command typed
-- into the console's line reaching OnHostMessage, and the editor's grid viewer.
local F = OrnFramework
local LogType = F.OrnLog.LogType
local frames = 0
local tools, console, received

local function check(condition, what)
    if not condition then error("diagnostics example: " .. what, 2) end
end

function Main()
    local host = Engine.SceneObject.New("diagnostics")
    tools = host:AddComponent("OrnProfilerTools")
    F.OrnLog.Log("diagnostics: profiler added, sampling every " .. tools.updateInterval .. " s", LogType.Game)

    local viewer = host:AddComponent("OrnNavmeshDataExportToServerShower")
    viewer.width = 2
    viewer.posList = {
        {canMove = true, pos = {x = 0, y = 0, z = 0}}, {canMove = true, pos = {x = 1, y = 0, z = 0}},
        {canMove = false, pos = {x = 0, y = 0, z = 1}}, {canMove = true, pos = {x = 1, y = 0, z = 1}},
    }
    check(#viewer.posList == 4 and viewer.posList[4].pos.x == 1, "the grid reads back")
end

function OnHostMessage(sender, text)
    if sender == "OrnTriggerScript" then received = text end
end

function Update()
    frames = frames + 1
    if frames == 2 then
        console = tools.profileTools
        check(console ~= nil and console.Visible == false, "the profiler adds a hidden console")
        console.Visible = true
        F.OrnLog.Log("diagnostics: console shown", LogType.Game)
        console.cmd = "  Show Inventory  "
        console:SendCmd()
        check(console.cmd == "", "sending empties the command line")
    elseif frames == 3 then
        check(received == "show inventory", "the command reaches OnHostMessage trimmed and lower-cased")
    elseif frames == 12 then
        check(tools.fps > 0, "a frame rate after the first sample")
        local overlay = tools:overlayText()
        check(overlay:find("^ FPS: %d+%.%d%d \nCurrentResolution: %d+ X %d+ \nTotalAllocatedMemory") ~= nil,
              "the overlay's text")
        F.OrnLog.Log("diagnostics: overlay" .. overlay:gsub("\n", " | "), LogType.Game)
        local found = false
        for _, line in ipairs(console.logList) do
            if line:find("console shown", 1, true) then found = true end
        end
        check(found, "the console lists the game's log")
        Engine.Application.quit(0)
    end
end
