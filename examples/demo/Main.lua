-- The demo game: a module with a script table, the lifecycle messages, a few frames of
-- play, then a clean quit.

local F = OrnFramework
local LogType = F.OrnLog.LogType

local config = require("game.data.config")
local Hero = require("game.module.hero")
local hud = require("game.ui.hud")

local hero

local function log(text)
    F.OrnLog.Log(text, LogType.Game)
end

-- Every message the host posts arrives here: the sender first, then its elements.
function OnHostMessage(sender, verb, ...)
    if sender == "OrnApp" then
        log("lifecycle: " .. tostring(verb))
        if verb == "start" then
            hud.show("press start")
        elseif verb == "release" then
            log("saving nothing, the demo keeps no state")
        end
    else
        log("message from " .. tostring(sender) .. ": " .. tostring(verb))
    end
end

function OnLevelWasLoaded(level)
    log("level " .. level .. " loaded")
end

function Main()
    log(config.title .. " " .. config.version .. " booting")
    hero = Hero.new(config.hero)
    local module = F.OrnModule()
    module:register("DemoGame")
    module:attachScript(F.OrnTable(hero), true)
end

local frames = 0

function Update(deltaTime, unscaledDeltaTime)
    frames = frames + 1
    hero:walk(deltaTime)
    if frames % config.reportEvery == 0 then
        hud.show(string.format("frame %d: %s at %.1f m", frames, hero.name, hero.distance))
    end
    if frames >= config.playFrames then
        F.OrnObject.sSendMessage("DemoGame", { "rest", frames })
        Engine.Application.quit(0)
    end
end
