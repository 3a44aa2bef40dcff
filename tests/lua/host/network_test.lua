-- The network classes as scripts meet them, without a server: the socket as a message
-- stream, the script message pool, the module's settings and check ids.
local F = OrnFramework
local T = {}

function T.message_operations_take_the_socket_as_their_stream()
    local socket = F.OrnNetwork_Socket()
    local m = F.OrnScriptNetMessage.create(0x0102)
    m:writeInt(5)
    m:preCode(socket)
    assert(m:getLength() == 3, "preCode rewrites the header over an empty message")
    m:writeInt(5)
    assert(m:endCode(socket) == true)
    assert(socket:getLength() == 0, "the socket exposes no buffer")
    -- Outside a received frame the socket reads as an empty stream.
    local parsed = F.OrnMessageBase.create(socket, 5)
    assert(parsed.mMsgType == 0 and parsed:readShort() == 0)
    parsed:init(socket, 3)
    assert(socket:readInt() == 0 and socket:read(2) == "\0\0")
    socket:closeNet()
    socket:closeNet()
end

function T.end_code_refuses_what_a_short_prefix_cannot_carry()
    local m = F.OrnScriptNetMessage.create(9)
    m:writeBytes(string.rep("z", 70000), 70000)
    local out = F.OrnByteStream()
    assert(m:endCode(out) == false, "the script sees the refusal")
    assert(out:getLength() == 0, "nothing half-framed")
end

function T.script_messages_come_from_their_own_pool()
    local pool = F.OrnScriptNetMessage.sOrnScriptNetMessagePool
    pool:Clear()
    local m = F.OrnScriptNetMessage.create(3)
    pool:Enqueue(m)
    assert(pool.Count == 1)
    local again = F.OrnScriptNetMessage.create(4)
    assert(again == m and again.mMsgType == 4 and again:getLength() == 3)
    assert(pool.Count == 0)
end

function T.prefix_width_and_frame_limit_are_settings()
    local S = F.OrnNetwork_Socket
    assert(S.MessageLenthTypeLen == 4 and S.STREAM_BUFF_LEN == 409600)
    assert(S.sMaxFrameSize == 16 * 1024 * 1024)
    assert(not pcall(function() S.MessageLenthTypeLen = 3 end), "only 2 or 4")
    assert(not pcall(function() S.sMaxFrameSize = 0 end))
    S.MessageLenthTypeLen = 2
    local net = F.OrnNetwork()
    net:messageUseIntSize()
    assert(S.MessageLenthTypeLen == 4)
    S.sMaxFrameSize = 1024
    assert(S.sMaxFrameSize == 1024)
    S.sMaxFrameSize = 16 * 1024 * 1024
end

function T.check_ids_follow_the_shared_generator()
    local net = F.OrnNetwork()
    net:SetCheckIdSeed(12345)
    local replay = F.OrnPseudoRandom(12345)
    for _ = 1, 20 do
        local id = net.NextCheckID
        assert(id >= 0 and id < 65535)
        assert(id == replay:Next(0xffff))
    end
end

function T.an_idle_module_drops_sends_and_closes_cleanly()
    local net = F.OrnNetwork()
    assert(net:register("idleNet"))
    assert(not net:isConnected())
    net:send("\0\0\1")  -- not connected: dropped, no error
    net.mUseRandomHead = true
    net:closeNagle()
    net:closeNet()
    net:closeNet()
    net:disconnectServer()
    assert(net.mErrorMsg == "" and net.mIsError == false and net.mIsConnectOK == false)
    net:unregister()
    OrnFramework.OrnNetwork.sBindMessage(77, nil)  -- refused with a log line
end

return T
