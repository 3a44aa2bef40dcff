-- Device services, the voice recorder and the SDK bridge from a script, on the stand-in
-- Java side (whose answers the script sets).
local F = OrnFramework
local J = OrnAndroid.JavaStandIn
local T = {}

local function onAndroid(body)
    local was = F.OrnPlatform.targetPlatform
    F.OrnPlatform.targetPlatform = F.OrnPlatform.PlatformName.Android
    local ok, err = pcall(body)
    F.OrnPlatform.targetPlatform = was
    assert(ok, err)
end

function T.tools_forward_to_java_and_mend_its_answers()
    J.reset()
    J.setAnswer("Tools", "GetChannelID", 42)
    J.setAnswer("Tools", "GetMetaValue", "v")
    J.setIntsAnswer("Tools", "GetCutoutRect", {0, 0, 1080, 2000})
    J.setStringsAnswer("Tools", "GetPermissionList", {"a", "b"})
    assert(Tools.GetChannelID() == 42)
    assert(Tools.GetMetaValue("key") == "v" and J.lastArgs("Tools", "GetMetaValue")[1] == "key")
    assert(Tools.GetChannelName() == "Tamber", "an absent channel name")
    local rect = Tools.GetCutoutRect()
    assert(#rect == 6 and rect[3] == 1080 and rect[6] == 0, "a short rectangle is padded")
    assert(table.concat(Tools.GetPermissionList(), ",") == "a,b")
    Tools.RequestPermission({"x", 'q"t'})
    assert(J.lastArgs("Tools", "RequestPermission")[1] == '[ "x", "q\\"t" ]')
    Tools.RequestPermission({})
    assert(J.lastArgs("Tools", "RequestPermission")[1] == "[  ]")
    J.setError("Tools", "GetIsEumlator", "boom")
    assert(Tools.IsEumlator() == false)
    J.setError("Tools", "GetBundleName", "java.lang.IllegalStateException: no bundle")
    local ok, err = pcall(Tools.GetBundleName)
    assert(not ok and tostring(err):find("no bundle"), tostring(err))
    Tools.OpenIm("u", "n", "r", "rn", "p", "s", "v", true)
    assert(J.callCount("Tools", "ShowIm") == 0, "OpenIm with init calls nothing")
    Tools.OpenIm("u", "n", "r", "rn", "p", "s", "v", false)
    assert(J.lastArgs("Tools", "ShowIm")[7] == "v")
    Tools.SetBrightnessImpl()
    assert(J.windowBrightness == 0)
    Tools.ResumeBrightnessImpl()
    assert(J.windowBrightness == -1)
end

function T.device_id_is_asked_once()
    J.reset()
    local first = Tools.GetDeviceId()
    J.setAnswer("Tools", "GetDeviceId", "later")
    assert(Tools.GetDeviceId() == first)
    assert(J.callCount("Tools", "GetDeviceId") <= 1)
end

function T.first_package_files_match_by_ending()
    for name, expected in pairs({["a/b/shader.data"] = true, ["posteff.data"] = true,
                                 ["shader.data.bak"] = false, ["other.data"] = false}) do
        assert(Tools.IsMicroClientDefaultFile(name) == expected, name)
    end
    assert(#Tools.MicroClientDefaultFileNames == 47)
end

function T.local_push_moves_past_times_by_mode()
    J.reset()
    onAndroid(function()
        local hourAgo = os.time() - 3600
        LocalPush.Message(1, "daily", hourAgo, 1)
        local args = J.lastArgs("Tools", "LocalNotification")
        local delay = tonumber(tostring(args[3]))
        assert(args[1] == 1 and args[2] == "daily" and args[4] == 1)
        assert(math.abs(delay - 23 * 3600 * 1000) < 2000, delay)
        LocalPush.Message(2, "once", hourAgo, 0)
        assert(J.callCount("Tools", "LocalNotification") == 1, "a past one-shot is dropped")
        local asked = 0
        Tools.SetNotifyDelegate(F.OrnDelegate(function() asked = asked + 1 end))
        LocalPush.OnApplicationPause(true)
        LocalPush.OnApplicationPause(false)
        assert(asked == 1 and J.callCount("Tools", "ClearAllNotifications") == 2)
        LocalPush.NotifyDelegate = nil
    end)
end

function T.voice_round_trip_through_the_microphone()
    J.reset()
    Engine.Microphone.SetSine(440, 0.5, 30)
    assert(VoiceRecorder.CanRecord == false, "no permission yet")
    J.setAnswer("Tools", "MicEnabled", true)
    assert(VoiceRecorder.CanRecord)
    local ended = 0
    VoiceRecorder.StartRecord(F.OrnDelegate(function() ended = ended + 1 end))
    assert(VoiceRecorder.IsRecording)
    VoiceRecorder.EndRecord()
    assert(ended == 1 and not VoiceRecorder.IsRecording)
    local clip = VoiceRecorder.Clip
    assert(clip.samples % 8000 == 0 and clip.samples > 0, clip.samples)
    local message = VoiceRecorder.ConvertClipToBuffer(clip, true)
    assert(message:byte(1) + message:byte(2) * 256 + message:byte(3) * 65536 == clip.samples)
    local back = VoiceRecorder.ConvertBufferToClip(message, true)
    assert(back.samples == clip.samples and back.frequency == 8000)
    local bad = "\255\255\255\127" .. message:sub(5)
    assert(VoiceRecorder.Decode(bad) == nil, "a count beyond the stream is refused")
    local signed = VoiceRecorder.ConvertByteToSbyte("\255\1")
    assert(signed[1] == -1 and signed[2] == 1)
    Engine.Microphone.SetSamples({}, 0)
end

function T.sdk_login_answers_the_script()
    J.reset()
    local heard = {}
    local sdk = F.OrnPlatformSDK()
    sdk:register("LuaSuiteSDK")
    sdk:attachScript({
        onLoginSDK = function(self, text) heard[#heard + 1] = "login " .. text end,
        onSDKCallBack = function(self, text) heard[#heard + 1] = "callback " .. text end,
    }, false)
    J.setAnswer("OrnAndroidSDK", "loginSDK", "abc")
    sdk:loginSDK("hero", 3)
    sdk:logoutSDK()
    assert(heard[1] == "login abc", heard[1])
    assert(heard[2] == 'callback {"mod":"logout", "rs":1}', heard[2])
    local args = J.lastArgs("OrnAndroidSDK", "loginSDK")
    assert(args[1] == "hero" and args[2] == 3)
    sdk:unregister()
end

function T.channel_sdk_pays_orders_and_takes_roles_functions_and_places()
    local C = ChannelSDK
    C.reset()
    local paid = {}
    local channel = C.ChannelSDKScript()
    channel:init()
    channel:attachScript({
        onPaySuccess = function(r) paid[#paid + 1] = "ok " .. r.gameOrderId .. " " .. r.extraParam end,
        onPayCancel = function(r) paid[#paid + 1] = "cancel " .. r.gameOrderId end,
    }, false)
    local order = C.Order("g-1", "gem60", "60 gems", 600, 1, "srv=3")
    assert(order.amount == 600 and order.count == 1 and order.productName == "60 gems")
    C.pay(order)
    assert(C.lastOrder.gameOrderId == "g-1" and C.lastOrder.productId == "gem60")
    C.payOutcome = "onPayCancel"
    local later = C.Order()
    later.gameOrderId, later.amount = "g-2", 100
    C.pay(later)
    for _, bad in ipairs({C.Order("", "p", "n", 100), C.Order("g-3", "p", "n", 0), C.Order("g-4", "p", "n", 1, 0)}) do
        assert(not pcall(C.pay, bad), "an order without id, amount or count is refused")
    end
    assert(table.concat(paid, "|") == "ok g-1 srv=3|cancel g-2", table.concat(paid, "|"))
    channel:fini()

    C.submitRoleData(C.Role("r9", "英雄😀", 12, "s3", "Third"))
    assert(C.lastRole.roleName == "英雄😀" and C.lastRole.roleLevel == 12 and C.lastRole.serverId == "s3")

    local F = C.FunctionType
    assert(not C.isSupportFunction(F.Exit))
    C.setSupported(F.Exit, true)
    C.setSupported(F.ToolBar, true)
    C.setSupported(F.ToolBar, false)
    assert(C.isSupportFunction(F.Exit) and not C.isSupportFunction(F.ToolBar) and not C.isSupportFunction(F.Logout))

    assert(C.toolBarPlace == nil)
    C.showToolBar(C.ToolBarPlace.MiddleRight)
    assert(C.toolBarPlace == C.ToolBarPlace.MiddleRight)
    assert(not pcall(C.showToolBar, 7) and C.toolBarPlace == C.ToolBarPlace.MiddleRight, "no such place")
    C.hideToolBar()
    assert(C.toolBarPlace == nil)
    C.reset()
end

return T
