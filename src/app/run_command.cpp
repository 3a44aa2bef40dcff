#include "app/run_command.h"

#include <cstdio>

#include "app/demo_folder.h"
#include "app/des_key_option.h"
#include "app/host_setup.h"
#include "app/parse_number.h"
#include "app/terminal_log.h"
#include "core/start.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "net/http.h"

namespace orn::app {

namespace {

std::optional<OrnPlatform::PlatformName> parsePlatform(const std::string& name) {
    using P = OrnPlatform::PlatformName;
    if (name == "android") return P::Android;
    if (name == "ios") return P::Ios;
    if (name == "win") return P::Window;
    if (name == "mac") return P::Mac;
    return std::nullopt;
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
        } else if (arg == "--realtime") {
            options.realtime = true;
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
    std::optional<DemoFolder> demo;
    if (options.dataDir.empty()) {
        std::string error;
        demo.emplace(error);
        if (demo->path().empty() || !error.empty()) {
            std::fprintf(stderr, "orn: %s\n", error.c_str());
            return 1;
        }
        options.dataDir = demo->path();
    }
    if (options.desKey) OrnNetwork_Http::setDesKeyIv(*options.desKey);
    TerminalLog log(stdout);
    installHostSeams();
    auto& settings = engine::Application::settings();
    settings.persistentDataPath = options.dataDir;
    settings.streamingAssetsPath = options.streamingDir.empty() ? options.dataDir + "/streaming" : options.streamingDir;
    OrnStart::bootPlatform = options.platform;

    // The first scene: an "App" object carrying the boot component, which boots on creation.
    auto app = engine::SceneObject::create("App");
    auto start = app->addComponent<OrnStart>();
    if (!start->booted()) {
        std::fprintf(stderr, "orn: the game did not boot from %s (see the log above)\n", options.dataDir.c_str());
        engine::Engine::instance().reset();
        return 1;
    }
    engine::RunOptions frames;
    frames.frames = options.frames;
    frames.fps = options.fps;
    frames.realtime = options.realtime;
    int code = engine::Engine::instance().run(frames);
    engine::Engine::instance().reset();  // destroys the boot scene, which releases the framework
    return code;
}

}  // namespace orn::app
