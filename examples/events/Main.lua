-- Events as a game script uses them, one post per frame: a screen's method with a bound
-- extra, a one-shot listener that posts another event from its callback, and a listener
-- whose error reaches a protected post. Quits with 0 when every frame saw what it should.
local F, E = OrnFramework, OrnFramework.OrnEventManager
local LogType = F.OrnLog.LogType

local seen = {}
local screen = { name = "screen" }
function screen:onScore(points, extra) seen[#seen + 1] = self.name .. ":" .. points .. ":" .. extra end

function Main()
    E.addListener(900, "screen", F.OrnDelegate(screen.onScore, screen, "bonus"))
    E.addListener(900, "once", F.OrnDelegate(function(points)
        seen[#seen + 1] = "once:" .. points
        E.postEvent(901, { points })
        return true
    end))
    E.addListener(901, "inner", F.OrnDelegate(function(points) seen[#seen + 1] = "inner:" .. points end))
    E.addListener(902, "raise", F.OrnDelegate(function() error("listener fault") end))
end

local frame = 0
function Update()
    frame = frame + 1
    E.postEvent(900, { frame })
    local ok, err = pcall(E.postEvent, 902, {})
    if ok or not tostring(err):find("listener fault") then Engine.Application.quit(1) end
    if frame == 3 then
        local text = table.concat(seen, " ")
        F.OrnLog.Log("events: " .. text, LogType.Game)
        Engine.Application.quit(text == "screen:1:bonus once:1 inner:1 screen:2:bonus screen:3:bonus" and 0 or 1)
    end
end
