#include "app/run_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/crash_report.h"
#include "app/demo_folder.h"
#include "app/des_key_option.h"
#include "app/exit_code.h"
#include "app/host_setup.h"
#include "app/parse_number.h"
#include "app/terminal_log.h"
#include "core/host_seams.h"
#include "core/log.h"
#include "core/start.h"
#include "engine/application.h"
#include "engine/audio/microphone.h"
#include "engine/audio/wav_file.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/time.h"
#include "net/http.h"
#include "platform/java_stand_in.h"
#include "script/scripts.h"

namespace orn::app {

const char* const kRunHelp =
    R"(  run [DATA_DIR] [options]   boot the game of DATA_DIR (default: the bundled demo) and drive
                             frames until the frame budget runs out or a script calls
                             Engine.Application.quit(code); exits with the quit code.
                             DATA_DIR is the persistent data folder: when its Main.lua (or
                             that of DATA_DIR/Scripts) is plain Lua, the plain tree runs as
                             it is (development mode); otherwise the scrambled loose files
                             of DATA_DIR/Scripts/ and the packages of DATA_DIR/Assets/Scripts/.
                             The log goes to standard output, in colour on a terminal
                             (NO_COLOR=1: plain)
      --streaming DIR        read-only streaming-assets folder (default DATA_DIR/streaming)
      --frames N             stop after N frames (default: run until a script quits)
      --fps N                frame rate of the fixed step (default 30)
      --realtime             step in real time instead of as fast as possible
      --mic FILE             feed the headless microphone from a WAV file (and grant its permission)
      --platform P           target platform announced at boot: android (default), ios, win, mac
      --log-level L          print only lines of level L and above: info (default), warning,
                             error; ORN_LOG_LEVEL=L does the same
      --strict               exit 4 instead of 0 when an error was logged
      --des-key KEY          the web services' 8-byte DES key (default: $ORN_DES_KEY, else
                             the built-in key); prefer the variable, which others cannot
                             see in the process list
)";

namespace {

// Development mode lasts as long as one run.
struct PlainScripts {
    explicit PlainScripts(std::string dir) { OrnScripts::plainScriptDir = std::move(dir); }
    ~PlainScripts() { OrnScripts::plainScriptDir.clear(); }
};

std::optional<OrnPlatform::PlatformName> parsePlatform(const std::string& name) {
    using P = OrnPlatform::PlatformName;
    if (name == "android") return P::Android;
    if (name == "ios") return P::Ios;
    if (name == "win") return P::Window;
    if (name == "mac") return P::Mac;
    return std::nullopt;
}

// The headless microphone hears the file; the stand-in Java side grants its permission.
bool plugMicrophone(const std::string& path) {
    std::string error;
    auto sound = engine::readWavFile(path, error);
    if (!sound) {
        std::fprintf(stderr, "orn: --mic: %s\n", error.c_str());
        return false;
    }
    engine::Microphone::setSource(std::move(sound->samples), sound->frequency);
    platform::JavaStandIn::Answer granted;
    granted.value.flag = true;
    platform::JavaStandIn::shared()->setAnswer("Tools", "MicEnabled", granted);
    return true;
}

}  // namespace

std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error) {
    RunOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 < args.size()) return &args[++i];
            error = arg + " needs " + what;
            return nullptr;
        };
        if (arg == "--streaming") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            options.streamingDir = *v;
        } else if (arg == "--frames") {
            auto v = value("a frame count");
            if (!v || !parseNumber(*v, options.frames) || options.frames < 0) {
                if (error.empty()) error = "--frames needs a whole number >= 0, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--fps") {
            auto v = value("a frame rate");
            if (!v || !parseNumber(*v, options.fps) || !(options.fps > 0)) {
                if (error.empty()) error = "--fps needs a number > 0, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--mic") {
            auto v = value("a WAV file");
            if (!v) return std::nullopt;
            options.micFile = *v;
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--strict") {
            options.strict = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--log-level") {
            auto v = value("info, warning or error");
            if (!v) return std::nullopt;
            options.logLevel = parseLogLevel(*v);
            if (!options.logLevel) {
                error = "--log-level must be info, warning or error, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--platform") {
            auto v = value("android, ios, win or mac");
            if (!v) return std::nullopt;
            auto platform = parsePlatform(*v);
            if (!platform) {
                error = "--platform must be android, ios, win or mac, not '" + *v + "'";
                return std::nullopt;
            }
            options.platform = *platform;
        } else if (arg == "--des-key") {
            auto v = value("an 8-byte key");
            if (!v) return std::nullopt;
            options.desKey = *v;
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (options.dataDir.empty()) {
            options.dataDir = arg;
        } else {
            error = "only one DATA_DIR may be given (saw '" + options.dataDir + "' and '" + arg + "')";
            return std::nullopt;
        }
    }
    options.desKey = chosenDesKey(options.desKey, error);
    if (!error.empty()) return std::nullopt;
    return options;
}

int runHost(const RunOptions& given) {
    RunOptions options = given;
    if (!options.logLevel) {
        const char* level = std::getenv("ORN_LOG_LEVEL");
        options.logLevel = level && *level ? parseLogLevel(level) : engine::LogSeverity::Info;
        if (!options.logLevel) {
            std::fprintf(stderr, "orn: ORN_LOG_LEVEL must be info, warning or error, not '%s'\n", level);
            return kExitUsage;
        }
    }
    std::optional<DemoFolder> demo;
    std::error_code ec;
    if (options.dataDir.empty()) {
        std::string error;
        demo.emplace(error);
        if (demo->path().empty() || !error.empty()) {
            std::fprintf(stderr, "orn: %s\n", error.c_str());
            return kExitCannotWrite;
        }
        options.dataDir = demo->path();
    } else if (!std::filesystem::is_directory(options.dataDir, ec)) {
        std::fprintf(stderr, "orn: DATA_DIR %s is not a folder\n", options.dataDir.c_str());
        return kExitNoInput;
    }
    if (options.desKey) OrnNetwork_Http::setDesKeyIv(*options.desKey);
    TerminalLog log(stdout, *options.logLevel);
    PlainScripts plain(OrnScripts::findPlainScripts(options.dataDir));
    if (!OrnScripts::plainScriptDir.empty())
        OrnLog::Log("development mode: running the plain scripts of " + OrnScripts::plainScriptDir,
                    OrnLog::LogType::Script);
    installHostSeams();
    OrnHostSeams::enableCrashReporter = enableCrashReport;
    auto& settings = engine::Application::settings();
    settings.persistentDataPath = options.dataDir;
    settings.streamingAssetsPath = options.streamingDir.empty() ? options.dataDir + "/streaming" : options.streamingDir;
    OrnStart::bootPlatform = options.platform;
    // At a fixed step the device clock follows the frames, so that recordings and timers
    // last as long as the frames say.
    engine::Time::setSimulatedRealtime(!options.realtime);
    if (!options.micFile.empty() && !plugMicrophone(options.micFile)) return kExitNoInput;

    // The first scene: an "App" object carrying the boot component, which boots on creation.
    auto app = engine::SceneObject::create("App");
    auto start = app->addComponent<OrnStart>();
    if (!start->booted()) {
        std::fprintf(stderr, "orn: the game did not boot from %s (see the log above)\n", options.dataDir.c_str());
        engine::Engine::instance().reset();
        return kExitBootFailed;
    }
    engine::RunOptions frames;
    frames.frames = options.frames;
    frames.fps = options.fps;
    frames.realtime = options.realtime;
    int code = engine::Engine::instance().run(frames);
    engine::Engine::instance().reset();  // destroys the boot scene, which releases the framework
    if (code == kExitOk && options.strict && log.errorCount() > 0) {
        std::fprintf(stderr, "orn: %d error(s) logged (--strict)\n", log.errorCount());
        return kExitScriptError;
    }
    return code;
}

}  // namespace orn::app
