/*
 * Runs the development servers: a game endpoint, a web endpoint and, when a folder is given, an
 * HTTP file server. parseDevserverOptions turns the arguments into one options value and checks
 * it, so runDevserver starts nothing on a refused command line. runDevserver blocks the stop
 * signals, starts the endpoints, prints their addresses and sleeps in sigwait until a signal
 * arrives, then stops them in the reverse order of their start.
 */
#include "app/devserver_command.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "app/des_key_option.h"
#include "app/exit_code.h"
#include "app/parse_number.h"
#include "app/terminal_log.h"
#include "app/update_file_server.h"

namespace orn::app {

const char* const kDevserverHelp =
    R"(  devserver [options]        serve development peers on 127.0.0.1 until SIGINT/SIGTERM and
                             print where each listens: a reference game server
                             ("devserver game: listening on 127.0.0.1:PORT") and the web
                             service of the enciphered form requests ("web endpoint:
                             http://127.0.0.1:PORT/"), which form-decodes each field,
                             decrypts it, requires DesFlag=1 and answers JSON enciphered
                             like the fields (Base64 of the DES cipher)
      --game-port N          game endpoint port (default 0: any free port)
      --game-prefix 2|4      frame length prefix width (default 4)
      --check-ids            client frames carry a 2-byte check id (not verified)
      --check-id-seed N      ... verified against the shared generator seeded with N
      --replies FILE         JSON reply table: {"replies": {"<id>": "<hex>" | "echo"},
                             "otherwise": "echo" | "none" | "<hex>"} (default: echo all)
      --web-port N           web endpoint port (default 0: any free port)
      --web-answer JSON      JSON object to answer every request with (default: code 0,
                             msg "ok", the path and the decrypted fields)
      --web-delay MS         wait MS milliseconds (up to 60000) before each answer
      --web-fail STATUS      answer every request with this HTTP status (400..599)
      --des-key KEY          the DES key (default: $ORN_DES_KEY, else the built-in key)
      --root DIR             also serve the update files of DIR over HTTP, with byte ranges
                             ("serving DIR on http://HOST:PORT/")
      --files-host H         its loopback address: 127.0.0.1 (default), ::1 or localhost
      --files-port N         its port (default 0: any free port)
      --port-file FILE       write its port to FILE once it listens
      --cut-after N          cut every answer after N body bytes
      --files-delay MS       wait MS milliseconds before each answer
      --ignore-range         answer Range requests with the whole file (200)
)";

namespace {

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    // rdbuf copies the whole file unformatted, so blanks and line ends survive. An empty file
    // still counts as read and gives an empty text.
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

// Walks the arguments once; when an option with a value is repeated, the last value stands. The
// reply file, the folder and the key are looked at after the loop, once the final values are
// known.
std::optional<DevserverOptions> parseDevserverOptions(const std::vector<std::string>& args, std::string& error) {
    DevserverOptions options;
    DevserverGameOptions& game = options.game;
    DevserverWebOptions& web = options.web;
    DevserverFilesOptions& files = options.files;
    std::optional<std::string> key;
    std::string replyFile;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Null when the option is the last argument, which number and text both treat as a missing
        // value.
        const std::string* v = i + 1 < args.size() ? &args[i + 1] : nullptr;
        auto fail = [&](const std::string& what) {
            // arg refers to the option's own element, so the message still names the option after
            // number or text has moved i on.
            error = arg + " needs " + what;
            return std::nullopt;
        };
        // The option's value as a number in [low, high]; consumes it.
        auto number = [&](auto& out, auto low, auto high) {
            // The range is tested after the parse, and i moves only on success. For "--game-port
            // 70000" the parse fills n, the upper bound 65535 refuses it and the caller reports
            // the option.
            if (!v || !parseNumber(*v, out) || out < low || out > high) return false;
            ++i;
            return true;
        };
        // Takes the next argument as it stands, even one that begins with dashes.
        auto text = [&](std::string& out) {
            if (!v) return false;
            out = *v;
            ++i;
            return true;
        };
        // Landing places for options that are converted before they are stored: the game port is
        // narrowed to 16 bits only after its range has been checked.
        int n = 0;
        uint64_t seed = 0;
        if (arg == "--game-port") {
            if (!number(n, 0, 65535)) return fail("a port 0..65535 (0: any free port)");
            game.port = uint16_t(n);
        } else if (arg == "--game-prefix") {
            // The range lets 3 through, so it is excluded by itself.
            if (!number(n, 2, 4) || n == 3) return fail("2 or 4");
            game.prefixLength = n;
        } else if (arg == "--check-ids") {
            game.checkIds = true;
        } else if (arg == "--check-id-seed") {
            // The bounds are cast to the type of seed, so that number compares unsigned with
            // unsigned. A seed also turns the check ids on, without --check-ids.
            if (!number(seed, uint64_t(0), UINT64_MAX)) return fail("an unsigned number");
            game.checkIds = true;
            game.checkIdSeed = seed;
        } else if (arg == "--replies") {
            if (!text(replyFile)) return fail("a JSON file");
        } else if (arg == "--web-port") {
            if (!number(web.port, 0, 65535)) return fail("a port 0..65535");
        } else if (arg == "--web-delay") {
            if (!number(n, 0, int(DevserverWeb::kMaxDelay.count()))) return fail("milliseconds 0..60000");
            web.delay = std::chrono::milliseconds(n);
        } else if (arg == "--web-fail") {
            if (!number(web.failStatus, 400, 599)) return fail("an HTTP status 400..599");
        } else if (arg == "--web-answer") {
            if (!text(web.answer)) return fail("a value");
        } else if (arg == "--root") {
            if (!text(files.root)) return fail("a folder");
        } else if (arg == "--files-host") {
            if (!text(files.host) || (files.host != "127.0.0.1" && files.host != "::1" && files.host != "localhost"))
                return fail("a loopback address (127.0.0.1, ::1 or localhost)");
        } else if (arg == "--files-port") {
            if (!number(files.port, 0, 65535)) return fail("a port 0..65535");
        } else if (arg == "--port-file") {
            if (!text(files.portFile)) return fail("a file name");
        } else if (arg == "--cut-after") {
            if (!number(files.cutAfterBytes, int64_t(0), INT64_MAX)) return fail("a byte count >= 0");
        } else if (arg == "--files-delay") {
            if (!number(files.delayMs, 0, 600000)) return fail("milliseconds 0..600000");
        } else if (arg == "--ignore-range") {
            files.ignoreRange = true;
        } else if (arg == "--des-key") {
            std::string k;
            if (!text(k)) return fail("a value");
            key = k;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // Read after the loop, so only the last --replies file is opened.
    if (!replyFile.empty()) {
        std::string json;
        if (!readText(replyFile, json)) {
            error = "cannot read " + replyFile;
            return std::nullopt;
        }
        if (!loadReplyTable(json, game, error)) {
            error = replyFile + ": " + error;
            return std::nullopt;
        }
    }
    std::error_code ec;
    // The error code overload returns false for a missing path instead of throwing.
    if (!files.root.empty() && !std::filesystem::is_directory(files.root, ec)) {
        error = "no such folder: " + files.root;
        return std::nullopt;
    }
    // No key and a bad key both come back as nullopt, and only error tells them apart. This relies
    // on error being empty when the function is called.
    if (auto chosen = chosenDesKey(key, error)) web.desKeyIv = *chosen;
    if (!error.empty()) return std::nullopt;
    try {
        // Runs last, when the key is in place too, and its exception becomes an ordinary option
        // error.
        DevserverWeb::check(web);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    return options;
}

int runDevserver(const std::vector<std::string>& args) {
    // Help is looked for before any parsing, so it wins even over a mistaken option.
    for (const auto& arg : args)
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: orn devserver [options]\n\n%s", kDevserverHelp);
            return kExitOk;
        }
    std::string error;
    auto options = parseDevserverOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "orn devserver: %s\n(run 'orn devserver --help' for usage)\n", error.c_str());
        return kExitUsage;
    }
    // Blocked before any endpoint starts its threads, so that only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    TerminalLog log(stdout, engine::LogSeverity::Info);
    DevserverGame game(options->game);
    DevserverWeb web(options->web);
    // The web endpoint is not started when the game fails, so error comes from the one that
    // failed.
    if (!game.start(error) || !web.start(error)) {
        std::fprintf(stderr, "orn devserver: %s\n", error.c_str());
        return kExitCannotListen;
    }
    const auto& f = options->files;
    std::unique_ptr<UpdateFileServer> fileServer;
    if (!f.root.empty()) {
        fileServer = std::make_unique<UpdateFileServer>(f.root);
        fileServer->ignoreRange = f.ignoreRange;
        fileServer->cutAfterBytes = f.cutAfterBytes;
        fileServer->delayMs = f.delayMs;
        if (fileServer->start(f.host, f.port) < 0) {
            std::fprintf(stderr, "orn devserver: cannot listen on %s:%d\n", f.host.c_str(), f.port);
            return kExitCannotListen;
        }
        // Written only once the server listens, so the file holds the real port even when 0 was
        // asked for. The temporary stream is closed at the end of this statement.
        if (!f.portFile.empty()) std::ofstream(f.portFile) << fileServer->port() << "\n";
    }
    const auto& g = options->game;
    // The endpoints are asked for their ports, because with 0 the option does not hold the number
    // in use.
    std::printf("devserver game: listening on 127.0.0.1:%u (%d-byte prefix%s)\n", unsigned(game.port()), g.prefixLength,
                g.checkIdSeed ? ", check ids verified" : (g.checkIds ? ", check ids skipped" : ""));
    std::printf("web endpoint: http://127.0.0.1:%d/\n", web.port());
    if (fileServer)
        std::printf("serving %s on http://%s:%d/ (Ctrl-C stops)\n", f.root.c_str(), f.host.c_str(), fileServer->port());
    // A pipe or file gets stdout in blocks, so without this a waiting program might not see the
    // ports until the exit.
    std::fflush(stdout);

    int signal = 0;
    // A signal that came during the start is pending and makes this return at once. Both stay
    // blocked afterwards, so a second Ctrl-C does not cut the shutdown short.
    sigwait(&stopSignals, &signal);
    if (fileServer) fileServer->stop();
    web.stop();
    game.stop();
    auto stats = game.stats();
    std::printf("devserver game: stopped after %llu connections, %llu frames, %llu replies, %llu dropped\n",
                (unsigned long long)stats.connections, (unsigned long long)stats.frames,
                (unsigned long long)stats.replies, (unsigned long long)stats.dropped);
    return 0;
}

}  // namespace orn::app
