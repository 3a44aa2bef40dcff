#pragma once
// Device services for the scripts: most are static calls of the same-named method of the
// app's Java class Tools, a few are done here, a few have fixed answers.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/delegate.h"

namespace orn::platform {

class Tools {
public:
    static const std::vector<std::string> MicroClientDefaultFileNames;
    // Fetched once per run (reset for tests).
    static inline std::optional<std::string> deviceId;

    static std::string GetBundleName();
    static std::string GetDeviceLanguage();
    static std::string GetDeviceId();
    static int32_t GetChannelID();
    // Never empty: an empty or absent answer becomes "Tamber".
    static std::string GetChannelName();
    static std::string GetAdChannelID();
    static int32_t GetBundleCode();
    static int32_t GetVersionName();
    static bool GetMicPermission();
    static bool GetNotifyPermission();
    static void GotoNotification();
    static void PlayVibrateOnce(int64_t duration);
    // Six entries (safe width/height at 2 and 3, full at 4 and 5); a null or short answer
    // from Java is padded with zeros so that readers never index past it.
    static std::vector<int32_t> GetCutoutRect();
    static bool IsEumlator();
    static void OpenIm(const std::string& uid, const std::string& userName, const std::string& roleId,
                       const std::string& roleName, const std::string& roleParty, const std::string& roleServer,
                       const std::string& vipLevel, bool init);
    static void DownloadAndInstall(const std::string& apkNameIn, const std::string& urlin);
    static int32_t GetPlatformType();
    static std::string GetHuaweiPushToken();
    static void DeleteHuaweiPushToken(const std::string& token);
    static void CrashReportUpdate(const std::string& key, const std::string& value);
    static void CrashReportClear();
    static void CrashReportTestCrash();
    static void CrashReportUserIdentifier(const std::string& roleId);
    static std::vector<int32_t> GetCurrRealScreenSize();
    static std::string GetMetaValue(const std::string& name);
    static std::vector<std::string> GetPermissionList();
    static int32_t IsAllowPermission(const std::string& permissionName);
    static void RequestPermission(const std::vector<std::string>& permissionName);
    // The names as the JSON text RequestPermission sends: [ "a", "b" ].
    static std::string permissionRequestText(const std::vector<std::string>& names);
    static void RunSDKInit();
    static void channelVerifyRealName();

    static void SetBrightnessImpl();
    static void ResumeBrightnessImpl();
    // The headless engine has no movie player: the request is logged and remembered.
    static void PlayMovie(const std::string& name, bool noskip);
    static inline std::string lastMovie;
    static void SetNotifyDelegate(const DelegatePtr& func);
    static void NotifyMessage(int32_t id, const std::string& message, std::chrono::system_clock::time_point time,
                              int32_t mode);
    // The screen as Texture2D.ReadPixels reads it, as a PNG named fileName in the album
    // folder: DCIM under the persistent data folder (never outside it). fileName is one
    // plain file name; a bad one, or a failed write, is logged and ignored.
    static void SaveScreenToAlbum(const std::string& fileName);
    // The headless engine has no touch screen: nothing ever touches it.
    static float GetInputPressure() { return 0; }
    static bool IsMicroClientDefaultFile(const std::string& fileName);
    static void ResetRealScreenSize();

    static int32_t GetSdkPlatform() { return 0; }
    static bool IsArEnable() { return false; }
    static bool IsMicroClient() { return true; }
    static std::string GetPushToken() { return {}; }
    static bool RecordingAvailable() { return false; }
    static bool IsRecording() { return false; }
    static bool RecordingExist() { return false; }
    static bool BroadcastingAvailable() { return false; }
    static bool IsBroadcasting() { return false; }
    static void RecordingStart() {}
    static void RecordingStop() {}
    static void RecordingPreview() {}
    static void BroadcastingStart() {}
    static void BroadcastingStop() {}
    static void GotoUrl(const std::string& url) {}
    static void SaveScreenToAlbumEx(const std::string& fileName) {}
};

}  // namespace orn::platform
