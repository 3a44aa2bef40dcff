-- Logs in to the web service that `orn devserver` runs and quits with 0 once the
-- enciphered answer has been read, 1 on any failure. The service's address comes from
-- the environment variable ORN_WEB_URL (e.g. http://127.0.0.1:8080/login).
local F = OrnFramework
local H = F.OrnNetwork_Http

function Main()
    local url = os.getenv("ORN_WEB_URL")
    if not url then
        F.OrnLog.LogError("web_login: set ORN_WEB_URL to the devserver's login address")
        Engine.Application.quit(1)
        return
    end
    local request = H.sCreateRequest(url, F.OrnDelegate(function(r)
        r:unregister()
        if r:isHasError() then
            F.OrnLog.LogError("web_login: " .. r:getDataAsError())
            Engine.Application.quit(1)
            return
        end
        local answer = H.DecryptDes(r:getDataAsText(), false)
        print("web_login: answer " .. answer)
        Engine.Application.quit(answer:find('"user":"勇者"', 1, true) and 0 or 1)
    end))
    request:addField("user", "勇者")
    request:addField("password", "p@ss word&=")
    request:post()
    request:setConnectTimeout(10)
    request:register("web_login")
end
