-- A burst against `orn devserver` (echoing everything but message 1): 3000 messages sent in
-- one frame come back as one burst, many receives long. Every one must reach
-- OnNetworkReceived once and in the order sent, and a message the script keeps must stay
-- whole after the receive that brought it has been reused. The modules "devserver_endpoint"
-- ({port = N, seed = S}) and "devserver_connection" go beside it; the run quits with 0 when
-- all holds, 1 otherwise.

local F = OrnFramework
local connect = require("devserver_connection")
local count = 3000
local received, misplaced, kept = 0, 0, nil

-- The body the script receives lacks the zip flag: put one back to parse it as a message.
local function numberOf(bytes)
    return F.OrnMessageBase.create(F.OrnByteStream("\0" .. bytes), #bytes + 1):readInt()
end

local function finish(ok, text)
    F.OrnLog.Log("burst: " .. text)
    Engine.Application.quit(ok and 0 or 1)
end

function OnNetworkReceived(bytes)
    if numberOf(bytes) ~= received then misplaced = misplaced + 1 end
    if received == 0 then kept = bytes end
    received = received + 1
    if received ~= count then return end
    local keptWhole = numberOf(kept) == 0 and #kept == 2 + 4 + 2 + 5
    finish(misplaced == 0 and keptWhole, count .. " messages, " .. misplaced .. " out of order, the first kept "
        .. (keptWhole and "whole" or "damaged"))
end

function Main()
    connect(function(net)
        for i = 0, count - 1 do
            local message = F.OrnScriptNetMessage.create(9)
            message:writeInt(i)
            message:writeString("burst")
            net:send(message:getBuffer())
        end
    end, function(text) finish(false, text) end)
end
