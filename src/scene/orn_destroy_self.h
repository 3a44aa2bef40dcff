#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

#include "core/delegate.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_fields.h"

namespace orn::scene {

// Destroys its scene object once mDestroyTimer seconds of frame time have run while it is
// not paused. mDestroyCall, when set, runs exactly once with this component: at that moment
// or, should the object go another way first, at its destruction.
class OrnDestroySelf : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "OrnDestroySelf"; }
    std::shared_ptr<engine::Object> copy() const override;
    static auto sceneFields() {
        using engine::SceneField;
        return std::tuple{SceneField{"mDestroyTimer", &OrnDestroySelf::mDestroyTimer},
                          SceneField{"isLimit", &OrnDestroySelf::isLimit}};
    }

    // Starts the countdown; with a time, from that time. A time of 0 or less makes the object
    // permanent for good (isLimit).
    void action(std::optional<float> time = std::nullopt);
    void pause() { mIsPause = true; }
    void resume() { mIsPause = false; }

    void update() override;
    void onDestroy() override;

    float mDestroyTimer = 0;
    bool mIsPause = true;
    std::shared_ptr<OrnDelegate> mDestroyCall;
    bool isLimit = false;

private:
    void runDestroyCall();
};

}  // namespace orn::scene
