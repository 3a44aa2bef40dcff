-- The hero's script table, attached to a host module: the host calls its methods.
local Hero = {}
Hero.__index = Hero

function Hero.new(settings)
    return setmetatable({ name = settings.name, speed = settings.speed, distance = 0 }, Hero)
end

function Hero:walk(seconds)
    self.distance = self.distance + self.speed * seconds
end

function Hero:onInit()
    OrnFramework.OrnLog.Log(self.name .. " joins as module " .. self.container:getName(),
        OrnFramework.OrnLog.LogType.Game)
end

function Hero:onMessage(what, frames)
    OrnFramework.OrnLog.Log(self.name .. " hears '" .. what .. "' after " .. frames .. " frames",
        OrnFramework.OrnLog.LogType.Game)
end

function Hero:onReset()
    self.distance = 0
end

function Hero:onRemove()
    OrnFramework.OrnLog.Log(self.name .. " leaves after " .. string.format("%.1f", self.distance) .. " m",
        OrnFramework.OrnLog.LogType.Game)
end

return Hero
