#include "app/devserver_command.h"

#include <csignal>
#include <cstdio>
#include <stdexcept>

#include "app/des_key_option.h"
#include "app/parse_number.h"
#include "app/terminal_log.h"

namespace orn::app {

std::optional<DevserverWebOptions> parseDevserverOptions(const std::vector<std::string>& args, std::string& error) {
    DevserverWebOptions options;
    std::optional<std::string> key;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::string* v = nullptr;
        if (i + 1 < args.size()) v = &args[i + 1];
        auto number = [&](int& out, int low, int high, const char* what) {
            if (!v || !parseNumber(*v, out) || out < low || out > high) {
                error = arg + " needs " + what;
                return false;
            }
            ++i;
            return true;
        };
        int delay = 0;
        if (arg == "--web-port") {
            if (!number(options.port, 0, 65535, "a port 0..65535")) return std::nullopt;
        } else if (arg == "--web-delay") {
            if (!number(delay, 0, int(DevserverWeb::kMaxDelay.count()), "milliseconds 0..60000")) return std::nullopt;
            options.delay = std::chrono::milliseconds(delay);
        } else if (arg == "--web-fail") {
            if (!number(options.failStatus, 400, 599, "an HTTP status 400..599")) return std::nullopt;
        } else if (arg == "--web-answer" || arg == "--des-key") {
            if (!v) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            if (arg == "--des-key")
                key = *v;
            else
                options.answer = *v;
            ++i;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    if (auto chosen = chosenDesKey(key, error)) options.desKeyIv = *chosen;
    if (!error.empty()) return std::nullopt;
    try {
        DevserverWeb::check(options);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    return options;
}

int devserver(const std::vector<std::string>& args) {
    std::string error;
    auto options = parseDevserverOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "orn devserver: %s\n(run 'orn --help' for usage)\n", error.c_str());
        return 2;
    }
    // Blocked before the server starts its threads, so that only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    TerminalLog log(stdout);
    DevserverWeb web(*options);
    if (!web.start(error)) {
        std::fprintf(stderr, "orn devserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("web endpoint: http://127.0.0.1:%d/\n", web.port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    web.stop();
    return 0;
}

}  // namespace orn::app
