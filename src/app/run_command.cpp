/*
 * Parses the options of the run command and takes one game from boot to exit code. parseRunOptions
 * checks and collects the values; runHost then applies them in an order that matters: the tape,
 * data folder, log and script mode come first, then the shared settings, and the scene last,
 * because adding OrnStart boots the game at once. Snapshots, script watching and the console join
 * that scene as components. Before each frame the engine loop calls a hook that serves the
 * watchdog and the tape and notices stop signals.
 */
#include "app/run_command.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "app/crash_report.h"
#include "app/demo_folder.h"
#include "app/des_key_option.h"
#include "app/exit_code.h"
#include "app/fast_mode_waits.h"
#include "app/host_setup.h"
#include "app/parse_number.h"
#include "app/plain_scripts.h"
#include "app/run_tape.h"
#include "app/script_watcher.h"
#include "app/snapshot_taker.h"
#include "app/stop_signals.h"
#include "app/terminal_console.h"
#include "app/terminal_log.h"
#include "app/watchdog.h"
#include "core/config.h"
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
#include "script/script_component.h"
#include "script/scripts.h"

namespace orn::app {

// Fixed text: an option or default changed in the code has to be changed here by hand too.
const char* const kRunHelp =
    R"(  run [DATA_DIR] [options]   boot the game of DATA_DIR (default: the bundled demo) and drive
                             frames until the frame budget runs out or a script calls
                             Engine.Application.quit(code); exits with the quit code.
                             DATA_DIR is the persistent data folder: when its Main.lua (or
                             that of DATA_DIR/Scripts) is plain Lua, the plain tree runs as
                             it is (development mode); otherwise the scrambled loose files
                             of DATA_DIR/Scripts/ and the packages of DATA_DIR/Assets/Scripts/
                             (and, for android, of the installed package DATA_DIR/assets/).
                             Ctrl-C (SIGINT) or SIGTERM stops the game cleanly after the
                             frame (the scripts hear the shutdown, preferences are saved)
                             and exits 130 or 143; a second one exits at once.
                             The log goes to standard output, in colour on a terminal
                             (NO_COLOR=1: plain)
      --streaming DIR        read-only streaming-assets folder (default DATA_DIR/streaming)
      --frames N             stop after N frames (default: run until a script quits)
      --fps N                frame rate of the fixed step (default 30)
      --realtime             (the default) pace the frames in wall time, as a device does:
                             every frame advances Time by the fixed step 1/fps, and one
                             frame starts every 1/fps seconds of wall time, so engine-time
                             timers and timeouts last what they say while sockets, web
                             requests, downloads and worker jobs take their real time;
                             Engine.Time.realtimeSinceStartup reads the wall clock
      --fast                 step the frames as fast as possible (bots, tests): Time still
                             advances by 1/fps a frame and realtimeSinceStartup reads the
                             sum of the frame times, but I/O takes wall time, so a game
                             that counts frames or seconds may end before its I/O does;
                             a connect, web request or download still pending after 5 s
                             of engine time is mentioned once per kind
      --watchdog S           interrupt a script that keeps one frame busy for more than S
                             seconds (an endless loop in Update, or in Main at boot): it
                             fails with an error naming the callback, with its traceback,
                             and the game goes on;
                             0 turns it off (default: 30 when paced, off with --fast)
      --mic FILE             feed the headless microphone from a WAV file (and grant its permission)
      --platform P           target platform announced at boot: android (default), ios, win, mac
      --log-level L          print only lines of level L and above: info (default), warning,
                             error; ORN_LOG_LEVEL=L does the same
      --log-category C,...   print only the lines of these categories (None, Assets,
                             Network, Object, Script, UI, World, Sound, Game, Download,
                             Other; None: lines without one), and every error
      --debug-net            switch on the network's logs and byte-level traces
                             (OrnConfig.isDebugNetWork and isDebugNetWorkInDeep)
      --strict               exit 4 instead of 0 when an error was logged
      --console              post each line typed on standard input to the scripts as the
                             in-game console does ("OrnTriggerScript" to OnHostMessage, trimmed
                             and lower-cased; an empty line posts nothing); frames run in real
                             time; the end of the input leaves the game running
      --snapshot FRAME:FILE.png
                             at the end of frame FRAME (1 is the first), draw the UI as it
                             stands into FILE.png (repeatable; docs/dev_loop.md)
      --repl                 run each line typed on standard input as Lua in the game's state
                             between frames and print its results (errors with their traceback);
                             for development; frames run in real time
      --watch                reload edited scripts into the running game (a plain script
                             folder only): a changed module runs again and its new
                             functions replace the old ones in the table require handed
                             out, keeping the module's state; a changed Main.lua reloads
                             every script; OnReload(changedNames) is called; a version that
                             fails is logged and the old code runs on; frames run in real
                             time (docs/dev_loop.md)
      --record FILE          write every input that reaches the game from outside (clock
                             readings, seeds, keys and touches, console lines, socket, web
                             and download answers, unpack timing, the microphone, platform
                             messages) into FILE, with its frame, to replay the run later
      --replay FILE          run again as recorded in FILE, with no network: the same inputs
                             in the same frames, so the same log; the frame options come from
                             FILE and the frames run as fast as possible. A game that sends
                             something else than it did stops, naming the frame and the
                             difference (exit 8). docs/dev_loop.md
      --des-key KEY          the web services' 8-byte DES key (default: $ORN_DES_KEY, else
                             the built-in key); prefer the variable, which others cannot
                             see in the process list
)";

namespace {

// The match is exact and case-sensitive, so "Android" gives nothing and parseRunOptions reports
// it.
std::optional<OrnPlatform::PlatformName> parsePlatform(const std::string& name) {
    using P = OrnPlatform::PlatformName;
    if (name == "android") return P::Android;
    if (name == "ios") return P::Ios;
    if (name == "win") return P::Window;
    if (name == "mac") return P::Mac;
    return std::nullopt;
}

// The headless microphone hears the sound; the stand-in Java side grants its permission.
void plugMicrophone(engine::WavSound sound) {
    // Moving the samples out leaves the frequency readable, as it is a separate member.
    engine::Microphone::setSource(std::move(sound.samples), sound.frequency);
    platform::JavaStandIn::Answer granted;
    granted.value.flag = true;
    // runHost gets here before it creates the scene, so the permission is already in place when
    // the scripts boot.
    platform::JavaStandIn::shared()->setAnswer("Tools", "MicEnabled", granted);
}

}  // namespace

// On bad input returns nothing and leaves the reason in `error`. The caller must pass `error` in
// empty: a text left in it would suppress some messages below and make the final check fail.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error) {
    RunOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves i past it, so that the loop does not read it as an
        // option. It may start with a dash: `--frames -5` gets as far as the range check. When
        // nothing follows, as in a final `--frames`, it sets "--frames needs a frame count" and
        // returns null.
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
                // When the value is missing, `error` is already set and v is null, so this test
                // both keeps the first message and avoids the dereference. The other numeric
                // options do the same.
                if (error.empty()) error = "--frames needs a whole number >= 0, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--fps") {
            auto v = value("a frame rate");
            if (!v || !parseNumber(*v, options.fps) || !(options.fps > 0)) {
                if (error.empty()) error = "--fps needs a number > 0, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--watchdog") {
            auto v = value("a number of seconds");
            double seconds = 0;
            // from_chars also reads "nan" and "inf": the negated comparison refuses the first,
            // isfinite the second.
            if (!v || !parseNumber(*v, seconds) || !(seconds >= 0) || !std::isfinite(seconds)) {
                if (error.empty()) error = "--watchdog needs a number of seconds >= 0, not '" + *v + "'";
                return std::nullopt;
            }
            // An explicit 0 turns the watchdog off, while no value at all lets runHost choose by
            // the pace.
            options.watchdogSeconds = seconds;
        } else if (arg == "--mic") {
            auto v = value("a WAV file");
            if (!v) return std::nullopt;
            options.micFile = *v;
        } else if (arg == "--realtime" || arg == "--fast") {
            // The last of the two on the line wins, unless an interactive option switches fast off
            // after the loop.
            options.fast = arg == "--fast";
        } else if (arg == "--snapshot") {
            const std::string* v = value("FRAME:FILE.png");
            std::pair<int64_t, std::string> shot;
            if (!v || !SnapshotTaker::parse(*v, shot)) {
                // Replaces what value() may have set, so a missing and a malformed value give the
                // same message.
                error = "--snapshot needs FRAME:FILE.png with a frame of 1 or more";
                return std::nullopt;
            }
            options.snapshots.push_back(std::move(shot));
        } else if (arg == "--console" || arg == "--repl") {
            // Tested before the flag is set, so giving the same option twice is refused as well.
            if (options.console || options.repl) {
                error = "--console and --repl read the same input: give one of them";
                return std::nullopt;
            }
            (arg == "--console" ? options.console : options.repl) = true;
        } else if (arg == "--watch") {
            options.watch = true;
        } else if (arg == "--record" || arg == "--replay") {
            auto v = value("a tape file");
            if (!v) return std::nullopt;
            (arg == "--record" ? options.recordFile : options.replayFile) = *v;
            // Tested after each assignment, which catches the pair in either order.
            if (!options.recordFile.empty() && !options.replayFile.empty()) {
                error = "--record and --replay exclude each other";
                return std::nullopt;
            }
        } else if (arg == "--strict") {
            options.strict = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later on the line still fails.
            options.help = true;
        } else if (arg == "--log-level") {
            auto v = value("info, warning or error");
            if (!v) return std::nullopt;
            options.logLevel = parseLogLevel(*v);
            if (!options.logLevel) {
                error = "--log-level must be info, warning or error, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--log-category") {
            auto v = value("a list of categories, such as Game,Network");
            if (!v) return std::nullopt;
            // The reason for a refusal comes back through `error`, so no message is added here.
            auto categories = parseLogCategories(*v, error);
            if (!categories) return std::nullopt;
            options.logCategories = std::move(*categories);
        } else if (arg == "--debug-net") {
            options.debugNet = true;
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
            // Stored as given; chosenDesKey judges it after the loop.
            options.desKey = *v;
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (options.dataDir.empty()) {
            // An empty argument leaves dataDir empty, which runHost takes as a request for the
            // demo.
            options.dataDir = arg;
        } else {
            error = "only one DATA_DIR may be given (saw '" + options.dataDir + "' and '" + arg + "')";
            return std::nullopt;
        }
    }
    // A person types at it or edits its scripts: frames in real time.
    if (options.console || options.repl || options.watch) options.fast = false;
    // Runs after the loop, when a --des-key anywhere on the line is known. It reports a bad key
    // through `error`, so that text is what gets tested next.
    options.desKey = chosenDesKey(options.desKey, error);
    if (!error.empty()) return std::nullopt;
    return options;
}

int runHost(const RunOptions& given) {
    // A copy, because the log level and the demo's path are filled in below.
    RunOptions options = given;
    if (!options.logLevel) {
        const char* level = std::getenv("ORN_LOG_LEVEL");
        // The command line comes first, then the variable; unset or empty means Info. Only a text
        // that fails to parse leaves logLevel empty, so `level` is never null in the message
        // below.
        options.logLevel = level && *level ? parseLogLevel(level) : engine::LogSeverity::Info;
        if (!options.logLevel) {
            std::fprintf(stderr, "orn: ORN_LOG_LEVEL must be info, warning or error, not '%s'\n", level);
            return kExitUsage;
        }
    }
    std::string tapeError;
    std::optional<RunTape> tape = RunTape::open(options, tapeError);
    if (!tape) {
        std::fprintf(stderr, "orn: %s\n", tapeError.c_str());
        // With --replay the tape is input that could not be opened; without it, the tape was to be
        // written.
        return options.replayFile.empty() ? kExitCannotWrite : kExitNoInput;
    }
    // Declared at function scope so that the demo folder object outlives the game that runs from
    // its path.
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
    // Set before the boot, so that it is in place before a script can send its first web request.
    if (options.desKey) OrnNetwork_Http::setDesKeyIv(*options.desKey);
    // The level holds a value by now: given, read from the environment, or Info. The object has to
    // live to the end of the function, where --strict asks it for the error count.
    TerminalLog log(stdout, *options.logLevel, options.logCategories);
    if (options.debugNet) OrnConfig::isDebugNetWork = OrnConfig::isDebugNetWorkInDeep = true;
    // An empty answer means that no plain tree was found and the scrambled forms are used. The
    // destructor clears the shared folder name on each way out, early returns included.
    PlainScripts plain(OrnScripts::findPlainScripts(options.dataDir));
    if (!OrnScripts::plainScriptDir.empty())
        OrnLog::Log("development mode: running the plain scripts of " + OrnScripts::plainScriptDir,
                    OrnLog::LogType::Script);
    // Can be checked only now, since findPlainScripts decides whether there is a plain folder to
    // watch.
    if (options.watch && OrnScripts::plainScriptDir.empty()) {
        std::fprintf(stderr, "orn: --watch needs a plain script folder (a plain Main.lua in %s or its Scripts/)\n",
                     options.dataDir.c_str());
        return kExitUsage;
    }
    // From here to the creation of the scene, everything the boot may read is put in place.
    // Setting a path or the platform after OrnStart is added would be too late, as the scripts
    // have already started by then.
    installHostSeams();
    OrnHostSeams::enableCrashReporter = enableCrashReport;
    auto& settings = engine::Application::settings();
    settings.persistentDataPath = options.dataDir;
    // The installed package of an Android target is unpacked in DATA_DIR/assets/, never in
    // the folder orn was started from.
    settings.dataPath = options.dataDir;
    settings.streamingAssetsPath = options.streamingDir.empty() ? options.dataDir + "/streaming" : options.streamingDir;
    OrnStart::bootPlatform = options.platform;
    // As fast as possible, the device clock follows the frames, so that recordings and
    // timers last as long as the frames say; paced, it is the wall clock.
    engine::Time::setSimulatedRealtime(options.fast);
    if (options.fast)
        OrnLog::Log(
            "fast mode (--fast): frames run as fast as possible; sockets, web requests, downloads and "
            "worker jobs still take wall time",
            OrnLog::LogType::Game);
    std::optional<engine::WavSound> sound;
    // A replay takes its sound from the tape, so the WAV file need not exist on the machine that
    // replays.
    if (!options.micFile.empty() && !tape->replaying()) {
        std::string error;
        sound = engine::readWavFile(options.micFile, error);
        if (!sound) {
            std::fprintf(stderr, "orn: --mic: %s\n", error.c_str());
            return kExitNoInput;
        }
    }
    // The assignment is the if's init statement, and the test follows the semicolon. The sound
    // passes through the tape, and whatever comes back is what the game hears, if there is any.
    if (sound = tape->microphone(std::move(sound)); sound) plugMicrophone(std::move(*sound));

    // Watching from before the boot: an endless loop in "Main.lua" or `Main` is stopped too.
    std::optional<Watchdog> watchdog;
    // A given value wins, 0 included: `--fast --watchdog 5` gives 5, `--fast` alone gives 0, and a
    // paced run without the option gets the default.
    const double watchdogSeconds = options.watchdogSeconds.value_or(options.fast ? 0 : kDefaultWatchdogSeconds);
    // The flag and the watchdog go together: scripts are made interruptible only when there is
    // something to interrupt them.
    OrnLua::interruptible = watchdogSeconds > 0;
    if (watchdogSeconds > 0) watchdog.emplace(watchdogSeconds);

    // The first scene: an "App" object carrying the boot component, which boots on creation.
    auto app = engine::SceneObject::create("App");
    auto start = app->addComponent<OrnStart>();
    // The answer is final at this point, because the boot ran inside addComponent; no frame is
    // needed to learn it.
    if (!start->booted()) {
        std::fprintf(stderr, "orn: the game did not boot from %s (see the log above)\n", options.dataDir.c_str());
        // Tears the scene down by hand, as the normal way out does, while the log, tape and
        // watchdog that it may still use exist.
        engine::Engine::instance().reset();
        return kExitBootFailed;
    }
    // Added before the loop starts, so that frame 1 can be captured too.
    if (!options.snapshots.empty()) app->addComponent<SnapshotTaker>(options.snapshots);
    if (options.watch) {
        std::string why;
        // A watcher that cannot start is logged, and the game runs on without it.
        if (!app->addComponent<ScriptWatcher>(OrnScripts::plainScriptDir)->watching(why))
            OrnLog::LogError("--watch: " + why, OrnLog::LogType::Script);
    }
    // parseRunOptions lets at most one of the two through, so a single component serves both
    // modes.
    if (options.console || options.repl)
        app->addComponent<TerminalConsole>(
            options.console ? TerminalConsole::Mode::Console : TerminalConsole::Mode::Repl,
            tape->replaying() ? -1 : STDIN_FILENO, stdout);  // replaying, the lines come from the tape
    // Stays alive past the reset below, since the exit code may be taken from it after that.
    StopSignals stopSignals;
    // Not the RunOptions of the command line: these are the engine loop's own settings.
    engine::RunOptions frames;
    frames.frames = options.frames;
    frames.fps = options.fps;
    // A replay is not paced even when --fast is off, because its clock readings come from the tape
    // and waiting would add nothing.
    frames.realtime = !options.fast && !tape->replaying();
    std::optional<FastModeWaits> fastWaits;
    if (options.fast) fastWaits.emplace(options.fps);
    // Returning false ends the loop. The captures are references to locals, which is sound because
    // run() returns before they go out of scope. The beat comes first, so that the watchdog
    // measures from the start of the frame, and the tape can end the run before a signal is looked
    // at.
    frames.beforeFrame = [&watchdog, &fastWaits, &tape] {
        if (watchdog) watchdog->beat();
        if (fastWaits) fastWaits->frameBegins();
        if (!tape->beforeFrame()) return false;
        // Signals are acted on only here, between frames, so a frame in progress is completed and
        // the scripts then get an ordinary shutdown.
        if (!StopSignals::received()) return true;
        OrnLog::LogWarning(std::string("stopping on ") + strsignal(StopSignals::received()) +
                               ": the game shuts down as at a quit (send it again to end at once)",
                           OrnLog::LogType::Game);
        return false;
    };
    // The tape sees the loop's code, and the code it hands back is the one used from here on.
    int code = tape->finish(engine::Engine::instance().run(frames));
    engine::Engine::instance().reset();  // destroys the boot scene, which releases the framework
    // A signal outranks the quit code and --strict: SIGINT gives 130 (128 + 2) and SIGTERM 143
    // (128 + 15), as the help says.
    if (StopSignals::received()) return StopSignals::exitCode();
    // Counted after the reset, so errors logged while the game shuts down are included. Only a
    // zero code is replaced: after a logged error, quit(0) ends with kExitScriptError, while
    // quit(3) keeps its 3.
    if (code == kExitOk && options.strict && log.errorCount() > 0) {
        std::fprintf(stderr, "orn: %d error(s) logged (--strict)\n", log.errorCount());
        return kExitScriptError;
    }
    return code;
}

}  // namespace orn::app
