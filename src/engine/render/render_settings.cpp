/*
 * Keeps the scene-wide settings in one function-local static, built on first use; reset assigns a
 * fresh value over it.
 */
#include "engine/render/render_settings.h"

namespace orn::engine {

namespace {

struct Settings {
    bool fog = false;
};

Settings& settings() {
    static Settings s;
    return s;
}

}  // namespace

bool RenderSettings::fog() { return settings().fog; }
void RenderSettings::setFog(bool enabled) { settings().fog = enabled; }
void RenderSettings::reset() { settings() = Settings{}; }

}  // namespace orn::engine
