/*
 * Turns FRAME:FILE arguments into pairs and, at each lateUpdate(), draws the UI for those pairs
 * whose frame is the current one.
 */
#include "app/snapshot_taker.h"

#include <charconv>

#include "core/log.h"
#include "engine/time.h"
#include "ui/ui_snapshot.h"

namespace orn::app {

bool SnapshotTaker::parse(std::string_view text, std::pair<int64_t, std::string>& shot) {
    // The first colon splits, so the path may contain more: "5:a:b.png" gives "a:b.png".
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return false;
    int64_t frame = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + colon, frame);
    // The number must reach the colon: from_chars would accept the 12 of "12x:a.png", but end then
    // stops short.
    if (error != std::errc() || end != text.data() + colon || frame < 1) return false;
    shot = {frame, std::string(text.substr(colon + 1))};
    return true;
}

void SnapshotTaker::lateUpdate() {
    const int64_t frame = engine::Time::frameCount();
    for (const auto& [at, path] : shots_) {
        if (at != frame) continue;
        std::string error;
        if (ui::drawSnapshot(path, error))
            OrnLog::Log("snapshot of frame " + std::to_string(frame) + " written to " + path, OrnLog::LogType::UI);
        else
            OrnLog::LogError("snapshot of frame " + std::to_string(frame) + ": " + error, OrnLog::LogType::UI);
    }
}

}  // namespace orn::app
