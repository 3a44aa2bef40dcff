#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"

namespace orn::app {

// `orn run --snapshot FRAME:FILE.png`: at the end of each named frame, draws the UI as it
// stands into that file. A failed write is logged as an error.
class SnapshotTaker : public engine::Behaviour {
public:
    explicit SnapshotTaker(std::vector<std::pair<int64_t, std::string>> shots) : shots_(std::move(shots)) {}
    std::string_view typeName() const override { return "SnapshotTaker"; }

    // "120:login.png" as (120, "login.png"); false for anything else.
    static bool parse(std::string_view text, std::pair<int64_t, std::string>& shot);

    void lateUpdate() override;

private:
    std::vector<std::pair<int64_t, std::string>> shots_;
};

}  // namespace orn::app
