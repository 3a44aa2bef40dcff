-- Starts worker-thread jobs and quits once every completion has run on the main thread.
local F = OrnFramework
local LogType = F.OrnLog.LogType

local pending = 3

function Main()
    for i = 1, pending do
        local entry = F.OrnThread.sStartThread(F.OrnThreadFunction(), F.OrnThreadDoneFunction(function()
            pending = pending - 1
            F.OrnLog.Log("job " .. i .. " done, " .. pending .. " left", LogType.Game)
            if pending == 0 then Engine.Application.quit(0) end
        end), { i })
        F.OrnLog.Log("job " .. i .. " started with " .. tostring(entry.paramsData[2]), LogType.Game)
    end
end
