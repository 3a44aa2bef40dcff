#pragma once
// A download's hooks into a recorded or replayed run (engine/record/input_tape.h). What the
// worker thread publishes is read once a frame as one state; recording, that state (and the
// file, once the worker ended) goes into the tape; replaying, no transfer is made and the state and the
// file come from the tape in the same frames.

#include <cstdint>
#include <string>

namespace orn::download_tape {

// What the main thread reads of a download in a frame.
struct State {
    bool downloading = false;
    int64_t total = 0;
    int64_t position = 0;
    bool finished = false;  // the worker ended in this frame (mIsDownloadOK was set)
    std::string error;      // with finished: the worker's error, empty when it succeeded
    long failedStatus = 0;  // with finished: the HTTP status that ended it
};

// Whether the worker was still busy as the scripts start a download.
bool busy(bool real);
// The scripts start a download. True when replaying: nothing is fetched.
bool started(const std::string& url, const std::string& savePath, bool resume);
// The frame's state through the tape: recording, `real` is written (with the file at
// `savePath` as the worker left it, once it ended) and answered; replaying, the recorded one is answered, and a
// recorded file is written to `savePath`.
State pass(State real, const std::string& savePath);
bool replaying();

}  // namespace orn::download_tape
