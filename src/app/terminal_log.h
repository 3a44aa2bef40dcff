#pragma once
// Prints the engine log on a terminal: the rich-text colour and bold tags of categorised
// lines become terminal colours on a terminal (unless NO_COLOR is set) and are stripped
// everywhere else.

#include <cstdio>
#include <string>
#include <string_view>

namespace orn::app {

// `text` with <color=...>, </color>, <b> and </b> turned into ANSI escapes (colour true) or
// removed (colour false). Unknown tags and stray '<' are kept as they are.
std::string richTextToTerminal(std::string_view text, bool colour);

// Subscribes to the engine log for its lifetime and writes every line to `out`.
class TerminalLog {
public:
    explicit TerminalLog(std::FILE* out);
    ~TerminalLog();
    TerminalLog(const TerminalLog&) = delete;
    TerminalLog& operator=(const TerminalLog&) = delete;

private:
    int mListener;
};

}  // namespace orn::app
