-- A game client against `orn devserver`: connects (the module "devserver_connection") to the
-- game endpoint named by the module "devserver_endpoint" ({port = N, seed = S, quit = bool}), sends two messages with check
-- ids drawn from the shared generator and checks the replies the devserver's table gives:
-- id 1 is answered with message 2 carrying CA FE, anything else is echoed.
-- exchange.done turns true when both replies came back; with quit set the run ends with
-- code 0 (every check passed) or 1.

local F = OrnFramework
local endpoint = require("devserver_endpoint")
local connect = require("devserver_connection")

exchange = { done = false, failures = {}, replies = 0 }

local function finish()
    exchange.done = true
    for _, text in ipairs(exchange.failures) do F.OrnLog.LogError("exchange: " .. text) end
    F.OrnLog.Log("exchange: " .. exchange.replies .. " replies, " .. #exchange.failures .. " failures")
    if endpoint.quit then Engine.Application.quit(#exchange.failures == 0 and 0 or 1) end
end

local function check(ok, text)
    if not ok then exchange.failures[#exchange.failures + 1] = text end
end

-- The body the script receives lacks the zip flag: put one back to parse it as a message.
local function parse(bytes)
    return F.OrnMessageBase.create(F.OrnByteStream("\0" .. bytes), #bytes + 1)
end

function OnNetworkReceived(bytes)
    exchange.replies = exchange.replies + 1
    local reply = parse(bytes)
    if exchange.replies == 1 then
        check(reply.mMsgType == 2, "the table answers message 1 with message 2, got " .. reply.mMsgType)
        check(reply:read(2) == "\202\254", "message 2 carries CA FE")
    else
        check(reply.mMsgType == 7, "message 7 comes back as an echo, got " .. reply.mMsgType)
        check(reply:readString() == "hello", "the echo keeps the payload")
        check(reply:readInt() == -2, "and all of it")
        finish()
    end
end

function Main()
    F.OrnConfig.isDebugNetWorkInDeep = false
    connect(function(net)
        local first = F.OrnScriptNetMessage.create(1)
        first:writeInt(42)
        net:send(first:getBuffer())
        local second = F.OrnScriptNetMessage.create(7)
        second:writeString("hello")
        second:writeInt(-2)
        net:send(second:getBuffer())
    end, function(text)
        check(false, text)
        finish()
    end)
end
