// The `orn` program: runs a game on the headless engine and prepares its data.

#include <cstdio>
#include <string>
#include <vector>

#include "app/api_command.h"
#include "app/bundle_command.h"
#include "app/devserver_command.h"
#include "app/exit_code.h"
#include "app/pack_scripts_command.h"
#include "app/run_command.h"
#include "app/test_command.h"

namespace {

// Ends right after "commands:" because main() prints the commands' own help texts next, then
// kOutro.
const char* const kIntro = R"(usage: orn <command> [arguments]

Runs a Lua-scripted game on the host's headless engine and prepares its data.

commands:
)";

// Repeats the numbers of ExitCode by hand, so a change to that enum must be made here as well.
const char* const kOutro = R"(  help, --help, -h           show this text; `orn COMMAND --help` shows one command
  --version                  print the version

exit codes: a game's own quit code, else 0 success, 1 the game did not boot, 2 a mistake
on the command line, 3 a folder or file to read is missing, 4 an error was logged (run
--strict), 5 an output file could not be written, 6 a server could not listen, 7 a test
failed (orn test), 8 a replay diverged from its recording (orn run --replay)
)";

// Writes to stderr, leaving stdout to real output, and returns the exit code so that main() can
// return the call itself.
int usageError(const std::string& message) {
    std::fprintf(stderr, "orn: %s\n(run 'orn --help' for usage)\n", message.c_str());
    return orn::app::kExitUsage;
}

}  // namespace

// Takes the first argument as the command and hands the rest on, with the command's result
// becoming the exit code.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usageError("no command given");
    const std::string command = args.front();
    // Removed so that each command sees only its own arguments.
    args.erase(args.begin());

    if (command == "help" || command == "--help" || command == "-h") {
        // The eight %s must match the eight texts in number and order.
        std::printf("%s%s%s%s%s%s%s%s", kIntro, orn::app::kRunHelp, orn::app::kPackScriptsHelp, orn::app::kBundleHelp,
                    orn::app::kDevserverHelp, orn::app::kApiHelp, orn::app::kTestHelp, kOutro);
        return orn::app::kExitOk;
    }
    if (command == "--version") {
        std::printf("orn %s\n", ORN_VERSION);
        return orn::app::kExitOk;
    }
    // Unlike the other commands, `run` has its options parsed here, so its mistakes go through
    // usageError() and its help is printed before a host is started.
    if (command == "run") {
        std::string error;
        auto options = orn::app::parseRunOptions(args, error);
        if (!options) return usageError(error);
        if (options->help) {
            std::printf("usage: orn run [DATA_DIR] [options]\n\n%s", orn::app::kRunHelp);
            return orn::app::kExitOk;
        }
        return orn::app::runHost(*options);
    }
    if (command == "pack-scripts") return orn::app::packScripts(args);
    if (command == "devserver") return orn::app::runDevserver(args);
    if (command == "api") return orn::app::printApi(args);
    if (command == "bundle") return orn::app::buildBundles(args);
    if (command == "test") return orn::app::runTests(args);
    // Reached only when no command matched, since each branch above returns.
    return usageError("unknown command '" + command + "'");
}
