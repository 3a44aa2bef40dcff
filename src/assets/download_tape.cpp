/*
 * Passes a download's start and its per-frame state through the active input tape. With no tape,
 * started() answers false and pass() returns the real state, so the download runs as usual. pass()
 * packs the state into one payload and, on replay, unpacks the tape's answer, so its writes and
 * reads must keep the same field order.
 */
#include "assets/download_tape.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "engine/record/input_tape.h"

namespace orn::download_tape {

namespace {

using engine::record::InputTape;
using engine::record::Kind;
using engine::record::PayloadReader;
using engine::record::PayloadWriter;

// A file the tape can hold beside the state; a larger one is recorded as missing.
constexpr int64_t kMaxRecordedFile = engine::record::kMaxPayload - 4096;

// The file as the worker left it, for a replay to find it so (and resume from where it did).
std::optional<std::string> fileAsLeft(const State& s, const std::string& path) {
    // The worker closes the file before it sets mIsDownloadOK, so nothing is still writing to it
    // in the finished frame.
    if (!s.finished || s.position > kMaxRecordedFile) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file sets the fail bit on `bytes`, not on `in`, so it is recorded as present with
    // no bytes; one that cannot be opened counts as missing.
    if (!in) return std::nullopt;
    return bytes.str();
}

}  // namespace

bool busy(bool real) { return engine::record::readingFlag(Kind::DownloadBusy, real); }

bool replaying() {
    InputTape* tape = InputTape::active();
    return tape && tape->replaying();
}

bool started(const std::string& url, const std::string& savePath, bool resume) {
    InputTape* tape = InputTape::active();
    return tape && tape->sent(Kind::DownloadRequest, PayloadWriter().str(url).str(savePath).u8(resume).take(),
                              [](std::string_view p) {
                                  PayloadReader r(p);
                                  // Read into locals first: the order in which function arguments
                                  // are evaluated is unspecified, so only one read may stay in the
                                  // format call.
                                  const std::string url = r.str();
                                  const std::string path = r.str();
                                  return fmt::format("{} to {}{}", url, path, r.u8() ? " (resumed)" : "");
                              });
}

State pass(State real, const std::string& savePath) {
    InputTape* tape = InputTape::active();
    if (!tape) return real;
    PayloadWriter w;
    w.u8(real.downloading).i64(real.total).i64(real.position).u8(real.finished).str(real.error).i64(real.failedStatus);
    if (!tape->replaying()) {
        const auto file = fileAsLeft(real, savePath);
        w.u8(file.has_value()).str(file.value_or(std::string()));
    }
    const std::string payload = tape->reading(Kind::Download, w.take());
    PayloadReader r(payload);
    if (!tape->replaying()) return real;
    State seen;
    seen.downloading = r.u8();
    seen.total = r.i64();
    seen.position = r.i64();
    seen.finished = r.u8();
    seen.error = r.str();
    seen.failedStatus = static_cast<long>(r.i64());
    const bool hasFile = r.u8();
    const std::string file = r.str();
    // Checked before the disk is touched, so a malformed payload never overwrites the file at
    // savePath.
    if (!r.whole()) {
        tape->diverge("a malformed " + engine::record::kindName(Kind::Download) + " in the recording");
        return real;
    }
    if (hasFile) {
        std::error_code ec;
        // `ec` is not examined: if the folder is missing, the open below fails and the error is
        // reported there.
        std::filesystem::create_directories(std::filesystem::path(savePath).parent_path(), ec);
        std::ofstream out(savePath, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        if (!out) seen.error = "cannot write the file " + savePath;
    }
    return seen;
}

}  // namespace orn::download_tape
