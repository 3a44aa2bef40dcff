/*
 * Answers the scripts' device questions, mostly by forwarding to a static method of the Java class
 * that toolsClass() names at the moment of the call. GetDeviceId, GetChannelName, GetCutoutRect
 * and IsEumlator put a usable value in place of a missing, short or failed answer. Brightness goes
 * to JavaSide and notifications go to LocalPush, while SaveScreenToAlbum and ResetRealScreenSize
 * work on the engine's screen. The class's own changing state is the cached deviceId and the name
 * in lastMovie.
 */
#include "platform/tools.h"

#include <filesystem>
#include <fstream>

#include "core/log.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/render/texture_2d.h"
#include "engine/scene/object.h"
#include "engine/screen.h"
#include "platform/java_classes.h"
#include "platform/java_side.h"
#include "platform/local_push.h"

namespace orn::platform {

namespace {

// Read each time: scripts may change the package setting.
std::string toolsClass() { return javaAppClass("Tools"); }

}  // namespace

// IsMicroClientDefaultFile compares these as name endings, so neither a folder path in front nor
// the order of entries matters. The list is filled during static initialization, so static
// initializers in other files must not count on it.
const std::vector<std::string> Tools::MicroClientDefaultFileNames = {"Assets",
                                                                     "init_res.data",
                                                                     "map1_layer.data",
                                                                     "mapdata.data",
                                                                     "navmeshex.data",
                                                                     "shader.data",
                                                                     "uimicroresource.data",
                                                                     "updatebegin.data",
                                                                     "role01_p.data",
                                                                     "role02_p.data",
                                                                     "role03_p.data",
                                                                     "role04_p.data",
                                                                     "login_layer.data",
                                                                     "login_prefab.data",
                                                                     "story_kaichang.data",
                                                                     "vessa_p.data",
                                                                     "npc01_p.data",
                                                                     "npc02_p.data",
                                                                     "npc03_p.data",
                                                                     "npc04_p.data",
                                                                     "npc05_p.data",
                                                                     "npc06_p.data",
                                                                     "npc09_p.data",
                                                                     "npc10_p.data",
                                                                     "brenno_p.data",
                                                                     "dunet_p.data",
                                                                     "karpel_p.data",
                                                                     "stumbit_p.data",
                                                                     "quenyindao_p.data",
                                                                     "mobblet_p.data",
                                                                     "trazzlebeak_p.data",
                                                                     "plonder_p.data",
                                                                     "vantrel_p.data",
                                                                     "gorbinfin_p.data",
                                                                     "hoddleback_p.data",
                                                                     "map15_1_layer.data",
                                                                     "map15_2.data",
                                                                     "map15_layer.data",
                                                                     "map15_prefab.data",
                                                                     "story_zhuxian001.data",
                                                                     "story_zhuxian002.data",
                                                                     "story_zhuxian05.data",
                                                                     "story_zhuxian003.data",
                                                                     "story_zhuxian004.data",
                                                                     "story_zhuxian00.data",
                                                                     "story_zhuxian08.data",
                                                                     "posteff.data"};

std::string Tools::GetBundleName() { return javaString(toolsClass(), "GetBundleName"); }
std::string Tools::GetDeviceLanguage() { return javaString(toolsClass(), "GetDeviceLanguage"); }

std::string Tools::GetDeviceId() {
    // Once a value is stored, later calls do not reach Java. Null and empty answers both fall back
    // to the engine's identifier, and that choice then holds for the rest of the run.
    if (!deviceId) {
        auto answer = javaStringOrNull(toolsClass(), "GetDeviceId");
        deviceId = answer && !answer->empty() ? *answer : engine::Application::settings().deviceUniqueIdentifier;
    }
    return *deviceId;
}

int32_t Tools::GetChannelID() { return javaInt(toolsClass(), "GetChannelID"); }

// The answer is not stored as in GetDeviceId, so the fallback lasts only while Java gives nothing.
std::string Tools::GetChannelName() {
    auto answer = javaStringOrNull(toolsClass(), "GetChannelName");
    return answer && !answer->empty() ? *answer : "Tamber";
}

std::string Tools::GetAdChannelID() { return javaString(toolsClass(), "GetAdChannelID"); }
// The Java method has another name here, as it does for GetVersionName and the two permission
// checks below; the string must follow the Java side, not the C++ name.
int32_t Tools::GetBundleCode() { return javaInt(toolsClass(), "GetVersionCode"); }
int32_t Tools::GetVersionName() { return javaInt(toolsClass(), "GetVersionNameInteger"); }
bool Tools::GetMicPermission() { return javaBool(toolsClass(), "MicEnabled"); }
bool Tools::GetNotifyPermission() { return javaBool(toolsClass(), "IsNotifyAllow"); }
void Tools::GotoNotification() { javaVoid(toolsClass(), "GotoNotification"); }
void Tools::PlayVibrateOnce(int64_t duration) { javaVoid(toolsClass(), "PlayVibrate", {duration}); }

std::vector<int32_t> Tools::GetCutoutRect() {
    auto rect = javaInts(toolsClass(), "GetCutoutRect");
    // An answer of {1080, 2340} becomes {1080, 2340, 0, 0, 0, 0}; one with more than six entries
    // is returned whole.
    if (rect.size() < 6) rect.resize(6, 0);
    return rect;
}

bool Tools::IsEumlator() {
    // A call that fails with a standard exception counts as "no", so callers need no handler of
    // their own.
    try {
        return javaBool(toolsClass(), "GetIsEumlator");
    } catch (const std::exception&) {
        return false;
    }
}

void Tools::OpenIm(const std::string& uid, const std::string& userName, const std::string& roleId,
                   const std::string& roleName, const std::string& roleParty, const std::string& roleServer,
                   const std::string& vipLevel, bool init) {
    // With init set nothing is sent and the other arguments are ignored.
    if (init) return;
    // All seven arguments are strings, so swapping two of them would still compile; keep the order
    // the Java method expects.
    javaVoid(toolsClass(), "ShowIm", {uid, userName, roleId, roleName, roleParty, roleServer, vipLevel});
}

void Tools::DownloadAndInstall(const std::string& apkNameIn, const std::string& urlin) {
    javaVoid(toolsClass(), "DownloadAndInstall", {apkNameIn, urlin});
}

int32_t Tools::GetPlatformType() { return javaInt(toolsClass(), "GetPlatformType"); }
std::string Tools::GetHuaweiPushToken() { return javaString(toolsClass(), "GetHuaweiPushToken"); }
void Tools::DeleteHuaweiPushToken(const std::string& token) {
    javaVoid(toolsClass(), "DeleteHuaweiPushToken", {token});
}
void Tools::CrashReportUpdate(const std::string& key, const std::string& value) {
    javaVoid(toolsClass(), "CrashReportUpdate", {key, value});
}
void Tools::CrashReportClear() { javaVoid(toolsClass(), "CrashReportClear"); }
void Tools::CrashReportTestCrash() { javaVoid(toolsClass(), "CrashReportTestCrash"); }
void Tools::CrashReportUserIdentifier(const std::string& roleId) {
    javaVoid(toolsClass(), "CrashReportUserIdentifier", {roleId});
}
// Passed on without the padding GetCutoutRect does, so a caller must check the length before
// indexing, as ResetRealScreenSize does.
std::vector<int32_t> Tools::GetCurrRealScreenSize() { return javaInts(toolsClass(), "GetCurrRealScreenSize"); }
std::string Tools::GetMetaValue(const std::string& name) { return javaString(toolsClass(), "GetMetaValue", {name}); }
std::vector<std::string> Tools::GetPermissionList() { return javaStrings(toolsClass(), "GetPermissionList"); }
int32_t Tools::IsAllowPermission(const std::string& permissionName) {
    return javaInt(toolsClass(), "IsAllowPermission", {permissionName});
}

// Builds the JSON by hand. An empty list gives an empty array with two spaces between the
// brackets, which is still valid JSON.
std::string Tools::permissionRequestText(const std::vector<std::string>& names) {
    std::string text = "[ ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) text += ", ";
        text += '"';
        // Quotes and backslashes must be escaped or a name could end its own string early: a"b is
        // written as "a\"b".
        for (char c : names[i]) {
            switch (c) {
                case '\\':
                    text += "\\\\";
                    break;
                case '"':
                    text += "\\\"";
                    break;
                case '\b':
                    text += "\\b";
                    break;
                case '\t':
                    text += "\\t";
                    break;
                case '\n':
                    text += "\\n";
                    break;
                case '\f':
                    text += "\\f";
                    break;
                case '\r':
                    text += "\\r";
                    break;
                // Multi-byte UTF-8 characters come through whole, since their bytes are all 0x80
                // or above and match no case.
                default:
                    text += c;
            }
        }
        text += '"';
    }
    return text + " ]";
}

void Tools::RequestPermission(const std::vector<std::string>& permissionName) {
    // The whole list travels as one string argument, so the Java side has to parse it.
    javaVoid(toolsClass(), "RequestPermission", {permissionRequestText(permissionName)});
}

void Tools::RunSDKInit() { javaVoid(toolsClass(), "RunSDKInit"); }
void Tools::channelVerifyRealName() { javaVoid(toolsClass(), "channelVerifyRealName"); }

// On Android's window brightness scale 0 is the darkest, and a negative value, as in
// ResumeBrightnessImpl, hands control back to the user's own setting.
void Tools::SetBrightnessImpl() { JavaSide::current().setWindowBrightness(0); }
void Tools::ResumeBrightnessImpl() { JavaSide::current().setWindowBrightness(-1); }

void Tools::PlayMovie(const std::string& name, bool noskip) {
    lastMovie = name;
    OrnLog::Log("PlayMovie " + name + (noskip ? " (no skip)" : ""));
}

// There is one slot, held by LocalPush: a second call replaces the delegate set by the first.
void Tools::SetNotifyDelegate(const DelegatePtr& func) { LocalPush::NotifyDelegate = func; }

void Tools::NotifyMessage(int32_t id, const std::string& message, std::chrono::system_clock::time_point time,
                          int32_t mode) {
    LocalPush::Message(id, message, time, mode);
}

// Checks the name, copies the screen into a temporary texture, encodes it as PNG, then writes and
// renames the file. The caller gets no result; the log is the only sign of failure.
void Tools::SaveScreenToAlbum(const std::string& fileName) {
    namespace fs = std::filesystem;
    // The name check sits inside the try so that a bad name is logged like any other failure. Its
    // set of forbidden characters is built with an explicit length of 3 because the last one is a
    // NUL, which would otherwise end the string.
    try {
        // A name from a script must not steer the write out of the album folder.
        if (fileName.empty() || fileName == "." || fileName == ".." ||
            fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
            throw std::invalid_argument("'" + fileName + "' is not a plain file name");
        auto shot = engine::Texture2D::create(engine::Screen::width(), engine::Screen::height(),
                                              int(engine::TextureFormat::RGBA32), false);
        if (!shot) throw std::runtime_error("no texture for the screen");
        std::vector<uint8_t> png;
        // The texture must be destroyed whether or not reading and encoding succeed; the rethrow
        // then lets the outer handler log the cause.
        try {
            shot->readPixels(glm::vec4(0, 0, engine::Screen::width(), engine::Screen::height()), 0, 0, false);
            png = shot->encodeToPng();
        } catch (...) {
            engine::destroy(shot);
            throw;
        }
        engine::destroy(shot);
        fs::path album = fs::path(engine::Application::settings().persistentDataPath) / "DCIM";
        fs::create_directories(album);
        // Written under a temporary name: a partial file never takes the final one.
        fs::path file = album / fileName, part = album / (fileName + ".part");
        {
            // Truncating discards whatever an earlier interrupted save left under the same
            // temporary name.
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
            // Closing before the check matters: buffered bytes may reach the disk only now, so a
            // full disk can show up here first. A file that never opened is caught by the same
            // test.
            out.close();
            if (!out) {
                // The error_code form of remove does not throw for a failed removal, so the write
                // error below stays the one reported.
                std::error_code ignored;
                fs::remove(part, ignored);
                throw std::runtime_error("cannot write " + part.string());
            }
        }
        // Both names are in the same folder, so this is a plain rename with no copying; on POSIX
        // systems it replaces an older picture of that name.
        fs::rename(part, file);
    } catch (const std::exception& e) {
        OrnLog::LogWarning(std::string("SaveScreenToAlbum: ") + e.what());
    }
}

// The match is case-sensitive and looks only at the end: "res/shader.data" matches the entry
// "shader.data", but "shader.data.bak" does not.
bool Tools::IsMicroClientDefaultFile(const std::string& fileName) {
    for (const auto& entry : MicroClientDefaultFileNames)
        if (fileName.ends_with(entry)) return true;
    return false;
}

void Tools::ResetRealScreenSize() {
    engine::Log::warning("---tamber ResetRealScreenSize");
    auto size = GetCurrRealScreenSize();
    // The length test must come first, since Java may return fewer than two numbers. Zero or
    // negative sizes leave the resolution as it is.
    if (size.size() < 2 || size[0] <= 0 || size[1] <= 0) return;
    // When the engine already has this size, the resolution change is skipped.
    if (size[0] == engine::Screen::width() && size[1] == engine::Screen::height()) return;
    engine::Screen::setResolution(size[0], size[1], true);
}

}  // namespace orn::platform
