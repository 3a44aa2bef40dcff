-- Connects a network module registered as "game" to the devserver endpoint named by the
-- module "devserver_endpoint" ({port = N, seed = S}), its check ids drawn from the shared
-- generator: `connected(net)` runs once the connection is up, `failed(text)` on a connect
-- error or a lost connection.
local F = OrnFramework
local endpoint = require("devserver_endpoint")

return function(connected, failed)
    local net = F.OrnNetwork()
    assert(net:register("game"))
    net.mUseRandomHead = true
    net:SetCheckIdSeed(endpoint.seed)
    net:attachScript({
        onConnectOK = function() connected(net) end,
        onConnectError = function() failed("connect error: " .. net.mErrorMsg) end,
        onConnectLost = function() failed("connection lost: " .. net.mErrorMsg) end,
    }, false)
    net:connectServer("127.0.0.1", endpoint.port)
end
