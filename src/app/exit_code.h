#pragma once
// The `orn` program's exit codes, one per kind of failure (listed in `orn --help`). A game that
// quits through Engine.Application.quit(code) exits with its own code instead.

namespace orn::app {

enum ExitCode : int {
    kExitOk = 0,
    kExitBootFailed = 1,    // the game did not boot (Main.lua missing or failing)
    kExitUsage = 2,         // a mistake on the command line
    kExitNoInput = 3,       // a folder or file to read is missing or unreadable
    kExitScriptError = 4,   // --strict, and an error was logged while the game ran
    kExitCannotWrite = 5,   // an output file could not be written
    kExitCannotListen = 6,  // `orn devserver`: an endpoint could not listen
    kExitTestsFailed = 7,   // `orn test`: a test failed
    // `orn run --replay`: the scripts did not do what the recording did
    kExitReplayDiverged = 8,
};

}  // namespace orn::app
