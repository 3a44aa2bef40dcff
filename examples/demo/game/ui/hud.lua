-- A stand-in for the heads-up display: it writes to the log.
local hud = {}

function hud.show(text)
    OrnFramework.OrnLog.Log("[hud] " .. text, OrnFramework.OrnLog.LogType.UI)
end

return hud
