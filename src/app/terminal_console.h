#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/scene/behaviour.h"

namespace orn::app {

// Lines typed on standard input reach the running game between frames. In console mode each
// line is posted to the scripts as the in-game console's command line posts it
// ("OrnTriggerScript", trimmed and lower-cased; an empty line posts nothing); in REPL mode each
// line runs as Lua in the game's state and what it answers is printed. A reader thread waits
// on the input and hands whole lines over under a lock; the main thread takes them in update().
// The end of the input stops the reading only: the game runs on.
class TerminalConsole : public engine::Behaviour {
public:
    enum class Mode { Console, Repl };

    TerminalConsole(Mode mode, int inputFd, std::FILE* output);
    ~TerminalConsole() override;

    std::string_view typeName() const override { return "TerminalConsole"; }

    void update() override;
    void onDestroy() override;

private:
    void readLines();
    void stopReading();

    Mode mode_;
    int inputFd_;
    std::FILE* output_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::thread reader_;
};

}  // namespace orn::app
