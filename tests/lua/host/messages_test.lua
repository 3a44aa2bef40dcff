-- Building and parsing server messages from scripts, byte conversion and hashing.
local F = OrnFramework
local T = {}

local function hex(bytes)
    return (bytes:gsub(".", function(c) return string.format("%02X ", c:byte()) end)):sub(1, -2)
end

function T.build_and_read_back_a_message()
    local m = F.OrnMessageBase.create(0x1234)
    m:writeInt(-2)
    assert(m:getLength() == 7)
    assert(hex(m:getBuffer()) == "00 12 34 FF FF FF FE", hex(m:getBuffer()))

    local incoming = F.OrnByteStream(m:getBuffer())
    local parsed = F.OrnMessageBase.create(incoming, 7)
    assert(parsed.mMsgType == 0x1234 and parsed.isZip == false)
    assert(parsed:readInt() == -2)
    assert(parsed:readInt() == 0, "reads past the end give zeros")
end

function T.every_primitive_round_trips()
    local m = F.OrnMessageBase.create(7)
    m:writeBool(true)
    m:writeByte(200)
    m:writeChar(-5)
    m:writeShort(-300)
    m:writeLong(int64.new("-9007199254740993"))
    m:writeFloat(1.239)
    m:writeString("héllo")
    m:writeBytes("\1\2\3", 2)
    local s = F.OrnByteStream(m:getBuffer())
    local p = F.OrnMessageBase.create(s, m:getLength())
    assert(p:readBool() == true)
    assert(p:readByte() == 200)
    assert(p:readChar() == -5)
    assert(p:readShort() == -300)
    assert(int64.tostring(p:readLong()) == "-9007199254740993")
    assert(math.abs(p:readFloat() - 1.23) < 1e-6, "floats travel as fixed point with two decimals")
    assert(p:readString() == "héllo")
    assert(p:read(2) == "\1\2")
end

function T.framing_and_the_pool()
    local m = F.OrnMessageBase.create(5)
    m:writeByte(1)
    local out = F.OrnByteStream()
    assert(m:endCode(out))
    assert(hex(out:content()) == "00 04 00 00 05 01", hex(out:content()))
    F.OrnMessageBase.sMessageQueue:Enqueue(m)
    assert(F.OrnMessageBase.sMessageQueue.Count == 1)
    local again = F.OrnMessageBase.create(9)
    assert(again == m, "create takes the pooled message")
    assert(again:getLength() == 3 and again.mMsgType == 9)
end

function T.bad_lengths_are_script_errors()
    local s = F.OrnByteStream("\0\0\1\128\0")
    local p = F.OrnMessageBase.create(s, 5)
    local ok, message = pcall(p.readString, p)
    assert(not ok and message ~= nil)
    local ok2 = pcall(p.read, p, -1)
    assert(not ok2)
end

function T.byte_conversion_and_md5()
    local U = F.OrnUtility
    assert(hex(U.getBytes(0x01020304, true)) == "01 02 03 04")
    assert(hex(U.getBytes(0x01020304, false)) == "04 03 02 01")
    assert(U.getInt("\4\3\2\1", false) == 0x01020304)
    assert(hex(U.getFloatBytes(1.239, true)) == "00 00 00 7B")
    assert(U.getShort("\255\254", true) == -2)
    assert(hex(U.getShortBytes(-2, true)) == "FF FE")
    assert(hex(U.getLongBytes(0x0102030405, true)) == "00 00 00 01 02 03 04 05")
    assert(U.getLong("\5\4\3\2\1\0\0\0", false) == 0x0102030405)
    assert(math.abs(U.getFloat("\0\0\0\123", true) - 1.23) < 1e-6)
    assert(not pcall(U.getInt, "\1\2", true), "a short buffer is an error")
    assert(U.MD5Encrypt("") == "d41d8cd98f00b204e9800998ecf8427e")
    assert(F.OrnPlatformUtility.getPlatformName() == "win")
end

function T.bits_and_the_shared_generator()
    assert(CsBit.lshift(1, 33) == 2)
    assert(CsBit.rshift(0x80000000, 31) == 1)
    assert(CsBit.bswap(0x01020304) == 0x04030201)
    assert(CsBit.bnot(0) == 0xFFFFFFFF)
    local a, b = F.OrnPseudoRandom(12345), F.OrnPseudoRandom(12345)
    for _ = 1, 5 do
        assert(a:Next(65535) == b:Next(65535))
        assert(a:Range(1.5, 2.5) == b:Range(1.5, 2.5))
        assert(a:Range(3, 9) == b:Range(3, 9))
    end
    assert(a.count == 15)
    a.seed = 12345
    assert(a.count == 0 and a:Next(65535) == F.OrnPseudoRandom(12345):Next(65535))
    assert(a:Next(0) == 0 and a:Range(5, 5) == 5)
end

function T.actor_records()
    local entry = LuaCreateActorList.actorData()
    entry.actorName = "wolf"
    entry.sorceId = 3
    entry.bornPos = { 1, 2, 3 }
    assert(entry.bornPos[3] == 3 and entry.actorName == "wolf")
    assert(not pcall(function() entry.bornPos = { 1 } end), "a position has three parts")
end

function T.numbers_keep_their_script_meaning()
    assert(CsBit.band(-1, 255) == 255)
    assert(CsBit.band(-2, 0xFFFFFFFF) == 0xFFFFFFFE, "the 32-bit pattern of a negative operand")
    local m = F.OrnMessageBase.create(1)
    m:writeShort(40000)
    m:writeShort(-32768)
    m:writeInt(0xFFFFFFFF)
    m:writeInt(-2 ^ 31)
    m:writeByte(-1)
    local back = F.OrnMessageBase.create(F.OrnByteStream(m:getBuffer()), m:getLength())
    assert(back:readUshort() == 40000)
    assert(back:readShort() == -32768)
    assert(back:readUint() == 0xFFFFFFFF)
    assert(back:readInt() == -2 ^ 31)
    assert(back:readByte() == 255)
    assert(hex(F.OrnUtility.getBytes(0xFFFFFFFF, true)) == "FF FF FF FF")
    local a, b = F.OrnPseudoRandom(5), F.OrnPseudoRandom(5)
    assert(a:Next(10.5) == b:Next(10), "an integral parameter truncates toward zero")
    for _, case in ipairs({
        { function() m:writeShort(65536) end, "int16 %(%-32768..65535%)" },
        { function() m:writeInt(2 ^ 32) end, "int32 %(%-2147483648..4294967295%)" },
        { function() m:writeInt(0 / 0) end, "out of range for int32" },
        { function() a:Next(1 / 0) end, "number inf is out of range" },
        { function() CsBit.band(-2 ^ 31 - 1, 1) end, "uint32" },
    }) do
        local ok, message = pcall(case[1])
        assert(not ok and message:find("bad argument") and message:find(case[2]), tostring(message))
    end
end

function T.range_float_form_and_clip_lists()
    local a, b = F.OrnPseudoRandom(9), F.OrnPseudoRandom(9)
    local whole = a:Range(1, 5)
    local float = b:RangeFloat(1, 5)
    assert(whole == math.floor(whole) and float >= 1 and float < 5)
    assert(float ~= math.floor(float), "the float form draws a fraction: " .. float)
    local clip = Engine.AnimationClip.New("run", 1.5)
    assert(clip.name == "run" and clip.length == 1.5)
    local entry = LuaCreateActorList.actorData()
    assert(#entry.animationClipLists == 0)
    entry.animationClipLists = { clip, Engine.AnimationClip.New("idle") }
    assert(#entry.animationClipLists == 2 and entry.animationClipLists[1] == clip)
    local list = Engine.SceneObject.New("actors")
    assert(list)
end

return T
