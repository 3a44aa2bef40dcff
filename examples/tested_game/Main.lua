-- A small game with its own Lua tests (tests/*_test.lua, run by `orn test examples/tested_game`):
-- an inventory module, and a clock counting frames.
local inventory = require("game/inventory")
clock = {frames = 0}

function Main()
    OrnFramework.OrnLog.Log("tested game: " .. inventory.count(inventory.new()) .. " items", OrnFramework.OrnLog.LogType.Game)
end

function Update()
    clock.frames = clock.frames + 1
    if clock.frames == 3 and not clock.keepRunning then Engine.Application.quit(0) end
end
