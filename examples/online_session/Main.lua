-- An online session against `orn devserver`: logs in to its web service, then connects to
-- its game server, sends two messages and logs what comes back, with a dice roll and the
-- device clock on each line, and quits with 0 (1 on any failure). The addresses come from
-- the environment: ORN_WEB_URL (http://127.0.0.1:PORT/login) and ORN_GAME_PORT.
-- A run recorded with `orn run --record` replays with `orn run --replay` after the
-- devserver is gone, line for line (docs/dev_loop.md).

local F = OrnFramework
local H = F.OrnNetwork_Http
local dice = F.OrnPseudoRandom()  -- seeded by the device: a different roll each run

local function log(text)
    F.OrnLog.Log(string.format("online: frame %d, roll %d, clock %.6f: %s", Engine.Time.frameCount,
        dice:Range(1, 7), Engine.Time.realtimeSinceStartup, text))
end

local function fail(text)
    F.OrnLog.LogError("online: " .. text)
    Engine.Application.quit(1)
end

local net
local replies = 0

-- The body the script receives lacks the zip flag: put one back to parse it as a message.
function OnNetworkReceived(bytes)
    replies = replies + 1
    local reply = F.OrnMessageBase.create(F.OrnByteStream("\0" .. bytes), #bytes + 1)
    log("reply " .. replies .. " is message " .. reply.mMsgType .. " of " .. #bytes .. " bytes")
    if replies == 2 then
        log("the session is over at " .. os.date("%Y-%m-%d %H:%M:%S"))
        Engine.Application.quit(0)
    end
end

local function play(user)
    net = F.OrnNetwork()
    assert(net:register("game"))
    net:attachScript({
        onConnectOK = function()
            log("connected as " .. user)
            local hello = F.OrnScriptNetMessage.create(7)
            hello:writeString("hello from " .. user)
            net:send(hello:getBuffer())
            local roll = F.OrnScriptNetMessage.create(9)
            roll:writeInt(dice:Range(1, 1000))
            net:send(roll:getBuffer())
        end,
        onConnectError = function() fail("connect error: " .. net.mErrorMsg) end,
    }, false)
    net:connectServer("127.0.0.1", tonumber(os.getenv("ORN_GAME_PORT")))
end

function Main()
    local url = os.getenv("ORN_WEB_URL")
    if not url or not os.getenv("ORN_GAME_PORT") then
        return fail("set ORN_WEB_URL and ORN_GAME_PORT to the devserver's endpoints")
    end
    local request = H.sCreateRequest(url, F.OrnDelegate(function(r)
        r:unregister()
        if r:isHasError() then return fail("login: " .. r:getDataAsError()) end
        local answer = H.DecryptDes(r:getDataAsText(), false)
        log("logged in: " .. answer)
        play(answer:match('"user":"([^"]*)"') or "?")
    end))
    request:addField("user", "hero" .. dice:Range(1, 100))
    request:post()
    request:setConnectTimeout(10)
    request:register("login")
    log("login sent")
end
