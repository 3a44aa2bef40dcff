#pragma once
// The crash report of `orn run`: a fatal signal (segmentation fault, bus error, illegal
// instruction, arithmetic fault, abort) or an uncaught exception writes what happened, the
// symbolised native stack and the Lua traceback of the main script state to standard error
// and to "crash-report.txt" in the persistent data folder; the process then ends as it would
// have without the report (by the signal, or abort() after an exception), so it exits non-zero.
//
// Test-only: with ORN_TEST_CRASH=1 in the environment, scripts get a global
// TestCrash(kind) that crashes on purpose: "signal" raises a segmentation fault,
// "exception" lets a std::runtime_error escape a worker thread while the script waits.

namespace orn::app {

// Installs the handlers (once; later calls only move the crash file to the data folder of the
// moment). The boot calls it through its crash-reporting seam, after the scripts are loaded.
void enableCrashReport();

}  // namespace orn::app
