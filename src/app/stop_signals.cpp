/*
 * Holds the first stop signal in a process-wide atomic that the run can poll, and swaps the signal
 * handlers in and out around it.
 */
#include "app/stop_signals.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

namespace orn::app {

namespace {

std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written by a signal handler");

struct sigaction previousInt, previousTerm;

void onStopSignal(int signal) {
    int expected = 0;
    // The exchange succeeds while the value is 0. Otherwise _exit leaves at once, being allowed in
    // a handler; SIGINT (2) gives 130.
    if (!stopSignal.compare_exchange_strong(expected, signal)) _exit(128 + signal);  // the second one
}

}  // namespace

StopSignals::StopSignals() {
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

int StopSignals::received() { return stopSignal.load(); }

}  // namespace orn::app
