-- Drives the platform layer as a game would, on the stand-in Java side: `orn run` with
-- --mic tone.wav --fps 8 records three seconds, sends the voice message through the codec
-- and back into a clip, asks the device services, logs in through the SDK bridge and pays
-- an order through the channel SDK.
local F = OrnFramework
local J = OrnAndroid.JavaStandIn
local frame, failures = 0, {}

local function check(ok, what)
    if not ok then failures[#failures + 1] = what end
end

function Main()
    J.setAnswer("Tools", "GetChannelID", 7)
    J.setAnswer("OrnAndroidSDK", "loginSDK", '{"uid":"u1"}')
    check(Tools.GetChannelID() == 7, "channel id")
    check(Tools.GetChannelName() == "Tamber", "channel name")
    check(Tools.IsMicroClientDefaultFile("x/posteff.data"), "first-package file")
    sdk = F.OrnPlatformSDK()
    sdk:register("PlatformSDK")
    sdk:attachScript({
        onLoginSDK = function(self, json) login = json end,
        onSDKCallBack = function(self, json) callback = json end,
    }, false)
    channel = ChannelSDK.ChannelSDKScript()
    channel:init()
    channel:attachScript({onPaySuccess = function(r) paid = r.gameOrderId end}, false)
    F.OrnPlatformListener.addListener(12, F.OrnDelegate(function(payload) coded = payload end))
    check(VoiceRecorder.CanRecord, "the microphone given by --mic")
    VoiceRecorder.StartRecord(F.OrnDelegate(function() ended = true end))
end

function Update()
    frame = frame + 1
    if frame == 24 then  -- three seconds at 8 frames a second
        VoiceRecorder.EndRecord()
        local clip = VoiceRecorder.Clip
        local message = VoiceRecorder.ConvertClipToBuffer(clip, true)
        local played = VoiceRecorder.ConvertBufferToClip(message, true)
        check(ended and clip.samples == 24000, "three seconds recorded: " .. tostring(clip.samples))
        check(played and played.samples == 24000, "played back")
        local peak = 0
        for _, s in ipairs(played:GetData()) do peak = math.max(peak, math.abs(s)) end
        check(peak > 0.25 and peak < 0.7, "the tone survived the codec: " .. peak)
        sdk:loginSDK("hero")
        sdk:initSDK()
        J.sendMessage("Platform Listener", "onPlatformFuncReceive", "12;logged in")
        ChannelSDK.submitRoleData(ChannelSDK.Role("r1", "hero", 3, "s1", "First"))
        ChannelSDK.pay(ChannelSDK.Order("g-7", "gem60", "60 gems", 600))
        ChannelSDK.showToolBar(ChannelSDK.ToolBarPlace.TopRight)
    elseif frame == 26 then
        check(login == '{"uid":"u1"}', "login answer")
        check(callback == '{"mod":"init", "rs":1}', "init reply")
        check(coded == "logged in", "coded message")
        check(paid == "g-7" and ChannelSDK.lastRole.roleId == "r1", "channel payment and role")
        check(ChannelSDK.toolBarPlace == ChannelSDK.ToolBarPlace.TopRight, "toolbar place")
        if #failures == 0 then
            print("PLATFORM OK")
            Engine.Application.quit(0)
        else
            print("PLATFORM FAILED: " .. table.concat(failures, "; "))
            Engine.Application.quit(3)
        end
    end
end
