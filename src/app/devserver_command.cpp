#include "app/devserver_command.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/devserver_game.h"

namespace orn::app {

namespace {

int usage(const std::string& message) {
    std::fprintf(stderr, "orn devserver: %s\n(run 'orn --help' for usage)\n", message.c_str());
    return 2;
}

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// An unsigned number in [0, max]; false when `text` is not one.
bool parseNumber(const std::string& text, uint64_t max, uint64_t& value) {
    size_t used = 0;
    try {
        value = std::stoull(text, &used, 0);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size() && !text.starts_with("-") && value <= max;
}

}  // namespace

int runDevserver(const std::vector<std::string>& args) {
    DevserverGameOptions game;
    std::string replyFile;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](uint64_t max, uint64_t& out) {
            return i + 1 < args.size() && parseNumber(args[++i], max, out);
        };
        uint64_t n = 0;
        if (arg == "--game-port") {
            if (!value(65535, n)) return usage("--game-port needs a port number (0: any free port)");
            game.port = uint16_t(n);
        } else if (arg == "--game-prefix") {
            if (!value(4, n) || (n != 2 && n != 4)) return usage("--game-prefix needs 2 or 4");
            game.prefixLength = int(n);
        } else if (arg == "--check-ids") {
            game.checkIds = true;
        } else if (arg == "--check-id-seed") {
            if (!value(UINT64_MAX, n)) return usage("--check-id-seed needs an unsigned number");
            game.checkIds = true;
            game.checkIdSeed = n;
        } else if (arg == "--replies") {
            if (i + 1 >= args.size()) return usage("--replies needs a JSON file");
            replyFile = args[++i];
        } else {
            return usage("unknown argument " + arg);
        }
    }
    if (!replyFile.empty()) {
        std::string json, error;
        if (!readText(replyFile, json)) return usage("cannot read " + replyFile);
        if (!loadReplyTable(json, game, error)) return usage(replyFile + ": " + error);
    }

    // Blocked before any thread starts, so every thread leaves the signals to sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    DevserverGame gameEndpoint(game);
    std::string error;
    if (!gameEndpoint.start(error)) {
        std::fprintf(stderr, "orn devserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("devserver game: listening on 127.0.0.1:%u (%d-byte prefix%s)\n", unsigned(gameEndpoint.port()),
                game.prefixLength,
                game.checkIdSeed ? ", check ids verified" : (game.checkIds ? ", check ids skipped" : ""));
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    gameEndpoint.stop();
    auto stats = gameEndpoint.stats();
    std::printf("devserver game: stopped after %llu connections, %llu frames, %llu replies, %llu dropped\n",
                (unsigned long long)stats.connections, (unsigned long long)stats.frames,
                (unsigned long long)stats.replies, (unsigned long long)stats.dropped);
    return 0;
}

}  // namespace orn::app
