#pragma once
// The boot component of the first scene: boots the framework once, drives the registry
// every frame, forwards pause and resume, and releases everything at quit.

#include "core/platform.h"
#include "engine/scene/behaviour.h"

namespace orn {

class OrnStart : public engine::Behaviour {
public:
    std::string_view typeName() const override { return "OrnStart"; }

    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDestroy() override;

    // Whether the boot reached the scripts (the script manager initialised).
    bool booted() const { return mBooted; }

    // The target the boot announces; Android unless the program is told otherwise.
    static inline OrnPlatform::PlatformName bootPlatform = OrnPlatform::PlatformName::Android;

private:
    bool mBooted = false;
};

}  // namespace orn
