#include "app/devserver_command.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/update_file_server.h"

namespace orn::app {

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "orn devserver: %s\n", message.c_str());
    return 2;
}

template <class N>
bool parseNumber(const std::string& text, N& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int devServer(const std::vector<std::string>& args) {
    std::string root = ".", host = "127.0.0.1", portFile;
    int port = 0, delay = 0;
    int64_t cut = -1;
    bool ignoreRange = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--ignore-range") {
            ignoreRange = true;
        } else if (!hasValue) {
            return fail("unknown option or missing value: " + arg);
        } else if (arg == "--root") {
            root = args[++i];
        } else if (arg == "--host") {
            host = args[++i];
            if (host != "127.0.0.1" && host != "::1" && host != "localhost")
                return fail("--host must be a loopback address");
        } else if (arg == "--port") {
            if (!parseNumber(args[++i], port) || port < 0 || port > 65535) return fail("--port needs 0..65535");
        } else if (arg == "--port-file") {
            portFile = args[++i];
        } else if (arg == "--cut-after") {
            if (!parseNumber(args[++i], cut) || cut < 0) return fail("--cut-after needs a byte count >= 0");
        } else if (arg == "--delay") {
            if (!parseNumber(args[++i], delay) || delay < 0) return fail("--delay needs milliseconds >= 0");
        } else {
            return fail("unknown option " + arg);
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return fail("no such folder: " + root);

    // Wait for the end signal in this thread; the server's threads must not take it.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    UpdateFileServer server(root);
    server.ignoreRange = ignoreRange;
    server.cutAfterBytes = cut;
    server.delayMs = delay;
    if (server.start(host, port) < 0) return fail("cannot listen on " + host + ":" + std::to_string(port));
    if (!portFile.empty()) std::ofstream(portFile) << server.port() << "\n";
    std::printf("serving %s on http://%s:%d/ (Ctrl-C stops)\n", root.c_str(), host.c_str(), server.port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    server.stop();
    return 0;
}

}  // namespace orn::app
