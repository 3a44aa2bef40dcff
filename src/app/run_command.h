#pragma once
// `orn run`: boots the first scene and drives frames until the frame budget runs out or a
// script quits.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/platform.h"
#include "engine/log.h"

namespace orn::app {

struct RunOptions {
    std::string dataDir;       // persistent data path; empty: the bundled demo
    std::string streamingDir;  // streaming-assets path; empty: <dataDir>/streaming
    int frames = -1;           // -1: until a script quits
    float fps = 30.0f;
    bool fast = false;  // frames as fast as possible instead of paced in real time
    // Seconds a frame may take before its script is interrupted; 0: no watchdog; unset:
    // kDefaultWatchdogSeconds when paced, none with --fast.
    std::optional<double> watchdogSeconds;
    std::string micFile;  // a WAV file the headless microphone hears; empty: no microphone
    OrnPlatform::PlatformName platform = OrnPlatform::PlatformName::Android;
    std::optional<std::string> desKey;            // --des-key; nullopt: ORN_DES_KEY or the default
    std::optional<engine::LogSeverity> logLevel;  // unset: $ORN_LOG_LEVEL, else everything
    bool strict = false;                          // an error logged fails the run
    std::set<std::string> logCategories;          // --log-category; empty: every category
    bool debugNet = false;                        // --debug-net: the network's byte-level traces
    bool console = false;  // lines on standard input are posted to the scripts as console commands
    bool repl = false;     // lines on standard input run as Lua in the game's state
    std::vector<std::pair<int64_t, std::string>> snapshots;  // frame, PNG file
    bool watch = false;                                      // --watch: edited scripts reload into the running game
    std::string recordFile;                                  // --record: every outside input goes into this tape
    std::string replayFile;                                  // --replay: the inputs come from this tape instead
    bool help = false;
};

inline constexpr double kDefaultWatchdogSeconds = 30;

// The options of `orn run`, for `orn --help` and `orn run --help`.
extern const char* const kRunHelp;

// Parses the arguments after "run"; on a mistake returns nullopt and sets `error`. The DES
// key is checked here, so a bad one never reaches the boot.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error);

// Boots and runs; returns the process exit code (the quit code, or an ExitCode).
int runHost(const RunOptions& options);

}  // namespace orn::app
