-- A game to edit while it runs: `orn run examples/live_reload --watch`, then change the text or
-- the code of game/greeter.lua and watch its next lines change, while game/counter.lua keeps
-- counting. It runs until Ctrl-C.
local F = OrnFramework
local greeter = require("game.greeter")
local counter = require("game.counter")

local function say(text) F.OrnLog.Log(text, F.OrnLog.LogType.Game) end

function Update()
    counter.tick()
    if Engine.Time.frameCount % 10 == 0 then say("greeter: " .. greeter.line(counter.count())) end
end

-- Called after a live reload with the names of the modules that were reloaded.
function OnReload(names)
    say("OnReload " .. table.concat(names, ","))
end
