-- A game poked from the terminal: `orn run --console` posts each typed line to OnHostMessage,
-- and the command "bye" ends the game.
local Log = OrnFramework.OrnLog
local commands = 0

function Main()
    Log.Log("console game: ready", Log.LogType.Game)
end

function OnHostMessage(sender, text)
    if sender ~= "OrnTriggerScript" then return end
    commands = commands + 1
    Log.Log("console game: command " .. commands .. " [" .. tostring(text) .. "]", Log.LogType.Game)
    if text == "bye" then Engine.Application.quit(0) end
end
