/*
 * Sets the process-wide handling of SIGXFSZ once, whichever thread calls first.
 */
#include "assets/file_size_signal.h"

#include <csignal>
#include <mutex>

namespace orn {

void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

}  // namespace orn
