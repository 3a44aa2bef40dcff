-- Device services, the voice recorder and the SDK bridge from a script, on the stand-in
-- Java side (whose answers the script sets).
local F = OrnFramework
local J = F.JavaStandIn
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
    assert(F.Tools.GetChannelID() == 42)
    assert(F.Tools.GetMetaValue("key") == "v" and J.lastArgs("Tools", "GetMetaValue")[1] == "key")
    assert(F.Tools.GetChannelName() == "Tamber", "an absent channel name")
    local rect = F.Tools.GetCutoutRect()
    assert(#rect == 6 and rect[3] == 1080 and rect[6] == 0, "a short rectangle is padded")
    assert(table.concat(F.Tools.GetPermissionList(), ",") == "a,b")
    F.Tools.RequestPermission({"x", 'q"t'})
    assert(J.lastArgs("Tools", "RequestPermission")[1] == '[ "x", "q\\"t" ]')
    F.Tools.RequestPermission({})
    assert(J.lastArgs("Tools", "RequestPermission")[1] == "[  ]")
    J.setError("Tools", "GetIsEumlator", "boom")
    assert(F.Tools.IsEumlator() == false)
    J.setError("Tools", "GetBundleName", "java.lang.IllegalStateException: no bundle")
    local ok, err = pcall(F.Tools.GetBundleName)
    assert(not ok and tostring(err):find("no bundle"), tostring(err))
    F.Tools.OpenIm("u", "n", "r", "rn", "p", "s", "v", true)
    assert(J.callCount("Tools", "ShowIm") == 0, "OpenIm with init calls nothing")
    F.Tools.OpenIm("u", "n", "r", "rn", "p", "s", "v", false)
    assert(J.lastArgs("Tools", "ShowIm")[7] == "v")
    F.Tools.SetBrightnessImpl()
    assert(J.windowBrightness == 0)
    F.Tools.ResumeBrightnessImpl()
    assert(J.windowBrightness == -1)
end

function T.device_id_is_asked_once()
    J.reset()
    local first = F.Tools.GetDeviceId()
    J.setAnswer("Tools", "GetDeviceId", "later")
    assert(F.Tools.GetDeviceId() == first)
    assert(J.callCount("Tools", "GetDeviceId") <= 1)
end

function T.first_package_files_match_by_ending()
    for name, expected in pairs({["a/b/shader.data"] = true, ["posteff.data"] = true,
                                 ["shader.data.bak"] = false, ["other.data"] = false}) do
        assert(F.Tools.IsMicroClientDefaultFile(name) == expected, name)
    end
    assert(#F.Tools.MicroClientDefaultFileNames == 47)
end

function T.local_push_moves_past_times_by_mode()
    J.reset()
    onAndroid(function()
        local hourAgo = os.time() - 3600
        F.LocalPush.Message(1, "daily", hourAgo, 1)
        local args = J.lastArgs("Tools", "LocalNotification")
        local delay = tonumber(tostring(args[3]))
        assert(args[1] == 1 and args[2] == "daily" and args[4] == 1)
        assert(math.abs(delay - 23 * 3600 * 1000) < 2000, delay)
        F.LocalPush.Message(2, "once", hourAgo, 0)
        assert(J.callCount("Tools", "LocalNotification") == 1, "a past one-shot is dropped")
        local asked = 0
        F.Tools.SetNotifyDelegate(F.OrnDelegate(function() asked = asked + 1 end))
        F.LocalPush.OnApplicationPause(true)
        F.LocalPush.OnApplicationPause(false)
        assert(asked == 1 and J.callCount("Tools", "ClearAllNotifications") == 2)
        F.LocalPush.NotifyDelegate = nil
    end)
end

function T.voice_round_trip_through_the_microphone()
    J.reset()
    Engine.Microphone.SetSine(440, 0.5, 30)
    assert(F.VoiceRecorder.CanRecord == false, "no permission yet")
    J.setAnswer("Tools", "MicEnabled", true)
    assert(F.VoiceRecorder.CanRecord)
    local ended = 0
    F.VoiceRecorder.StartRecord(F.OrnDelegate(function() ended = ended + 1 end))
    assert(F.VoiceRecorder.IsRecording)
    F.VoiceRecorder.EndRecord()
    assert(ended == 1 and not F.VoiceRecorder.IsRecording)
    local clip = F.VoiceRecorder.Clip
    assert(clip.samples % 8000 == 0 and clip.samples > 0, clip.samples)
    local message = F.VoiceRecorder.ConvertClipToBuffer(clip, true)
    assert(message:byte(1) + message:byte(2) * 256 + message:byte(3) * 65536 == clip.samples)
    local back = F.VoiceRecorder.ConvertBufferToClip(message, true)
    assert(back.samples == clip.samples and back.frequency == 8000)
    local bad = "\255\255\255\127" .. message:sub(5)
    assert(F.VoiceRecorder.Decode(bad) == nil, "a count beyond the stream is refused")
    local signed = F.VoiceRecorder.ConvertByteToSbyte("\255\1")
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

return T
