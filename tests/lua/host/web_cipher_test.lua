-- The field cipher of the web requests as scripts call it, and requests that never leave
-- the host (the loopback ones are in tests/lua/web/).
local F = OrnFramework
local H = F.OrnNetwork_Http
local T = {}

-- Cipher texts written down from the openssl command (DES-CBC, key and IV "73905846").
function T.known_vectors_and_round_trips()
    assert(H.EncryptDes("DesFlag", false) == "h/g5xdtj7ho=")
    assert(H.EncryptDes("12345678", true) == "2S6TuS5vwppOjQtYPxK%2FWA%3D%3D")
    assert(H.DecryptDes("QMiAnhUZUAs=", false) == "héro")
    for _, text in ipairs({"a", "登录名称", "p@ss word&=", string.rep("€", 100)}) do
        assert(H.DecryptDes(H.EncryptDes(text, true), true) == text, text)
    end
end

function T.empty_and_partial_texts_give_empty_strings()
    assert(H.EncryptDes("", true) == "")
    assert(H.EncryptDes(nil, true) == "")
    assert(H.DecryptDes("", false) == "")
    assert(H.DecryptDes("QUJD", false) == "", "3 bytes are no whole cipher block")
end

function T.bad_base64_and_bad_padding_raise()
    local ok, message = pcall(function() return H.DecryptDes("not base64!", false) end)
    assert(not ok and message:find("Base%-64"), message)
    local cipher = H.EncryptDes("secret", false)
    H.desKeyIv = "00000000"
    ok, message = pcall(function() return H.DecryptDes(cipher, false) end)
    H.desKeyIv = "73905846"
    assert(not ok and message:find("Padding"), message)
end

function T.the_key_is_a_setting_of_exactly_eight_bytes()
    assert(H.desKeyIv == "73905846")
    H.desKeyIv = "abcdefgh"
    local cipher = H.EncryptDes("DesFlag", false)
    H.desKeyIv = "73905846"
    assert(cipher == "Vywhza2x7IE=", cipher)
    for _, bad in ipairs({"", "1234567", "123456789"}) do
        local ok, message = pcall(function() H.desKeyIv = bad end)
        assert(not ok and message:find("exactly 8 bytes"), message)
    end
    assert(H.desKeyIv == "73905846")
end

function T.requests_without_a_transfer_read_as_empty()
    local r = H.sCreateRequest("", F.OrnDelegate(function() error("never called") end))
    r:addField("user", "hero")
    r:post()
    r:onUpdate(0, 0)
    assert(r:isHasError() == false and r:getDataAsText() == "" and r:getDataAsError() == "")
    local bare = H()
    bare:addField("a", "b")
    bare:get()
    bare:clearNetworkData()
end

return T
