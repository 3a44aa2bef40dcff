#pragma once

namespace orn::engine {

// Scene-wide rendering settings. Engine::reset restores the defaults.
class RenderSettings {
public:
    static bool fog();
    static void setFog(bool enabled);

private:
    friend class Engine;
    static void reset();
};

}  // namespace orn::engine
