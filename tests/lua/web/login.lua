-- A login as a game script writes it: an enciphered form posted to the web service, the
-- answer read (and decrypted) inside the screen's callback method. The host test steps
-- frames until `answered` is set. With `raiseInCallback` set the callback raises before it
-- unregisters the request, which stays registered and stepped.
local F = OrnFramework
local H = F.OrnNetwork_Http

function Main() end

-- The login screen, whose method answers the request: the delegate passes the screen as
-- self, then the request, then the extra bound value.
LoginScreen = {}

function LoginScreen:onAnswer(r, tag)
    assert(self == LoginScreen and tag == "login-tag", "self, request, extra")
    calls = calls + 1
    if raiseInCallback then
        answered = true
        error("a fault in the login callback")
    end
    failed = r:isHasError()
    errorText = r:getDataAsError()
    if not failed then answer = H.DecryptDes(r:getDataAsText(), false) end
    answered = true
    r:unregister()
end

-- `verb` is "post" (the default) or "get".
function login(url, user, password, verb)
    answered, failed, answer, errorText, calls = false, nil, nil, nil, 0
    local callback = F.OrnDelegate(F.OrnFunction(LoginScreen.onAnswer), F.OrnTable(LoginScreen), "login-tag")
    local request = H.sCreateRequest(url, callback)
    request:addField("user", user)
    request:addField("password", password)
    request[verb or "post"](request)
    request:setConnectTimeout(5)
    assert(request:register("login"), "the request is watched while registered")
end

-- The script's side of a check: the answer names every field the script sent.
function answerHas(field, value)
    return answer ~= nil and answer:find('"' .. field .. '":"' .. value .. '"', 1, true) ~= nil
end
