#pragma once
// SIGINT and SIGTERM ask a run to stop after the current frame, so that the scripts hear the
// normal shutdown and the preferences are saved; a second one ends the process at once.

namespace orn::app {

class StopSignals {
public:
    // Installs the handlers; the destructor puts the previous ones back.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked for the stop, 0 while none did.
    static int received();
    // The exit code of a run stopped by that signal (128 + its number).
    static int exitCode() { return 128 + received(); }
};

}  // namespace orn::app
