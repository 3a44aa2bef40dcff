/*
 * Checks and stores the texture settings shared by the whole program, and works out the
 * anisotropic level a texture ends up with. Setters validate before they assign, so a refused
 * value leaves the old setting in force. The limits setter keeps the forced minimum at or below
 * the global maximum.
 */
#include "engine/render/texture_settings.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace orn::engine {

namespace {

int anisoLimit(int level, int fallback, const char* which) {
    if (level == -1) return fallback;
    if (level < 1 || level > TextureSettings::kMaxAniso)
        throw std::invalid_argument(fmt::format("the {} anisotropic level is 1 to {} (or -1), not {}", which,
                                                TextureSettings::kMaxAniso, level));
    return level;
}

}  // namespace

void TextureSettings::setMasterTextureLimit(int limit) {
    if (limit < 0) throw std::invalid_argument(fmt::format("masterTextureLimit is 0 or more, not {}", limit));
    masterTextureLimit_ = limit;
}

void TextureSettings::setAnisotropicFiltering(int mode) {
    if (mode < 0 || mode > static_cast<int>(AnisotropicFiltering::ForceEnable))
        throw std::invalid_argument(fmt::format("no anisotropic filtering mode {} (0 to 2)", mode));
    anisotropicFiltering_ = static_cast<AnisotropicFiltering>(mode);
}

void TextureSettings::setGlobalAnisotropicFilteringLimits(int forcedMin, int globalMax) {
    // Resolved first because the default minimum depends on it: -1 and 4 give a minimum of 4,
    // while an explicit 9 with 4 throws.
    int max = anisoLimit(globalMax, kMaxAniso, "global maximum");
    // The default minimum gives way to a lower maximum; a minimum asked for does not.
    int min = anisoLimit(forcedMin, std::min(kDefaultForcedAnisoMin, max), "forced minimum");
    if (min > max)
        throw std::invalid_argument(
            fmt::format("the forced minimum anisotropic level {} is above the maximum {}", min, max));
    forcedAnisoMin_ = min;
    globalAnisoMax_ = max;
}

// With limits 9 and 16, a texture asking for 2 gets 9 under ForceEnable and 2 under Enable.
// Disable answers 1 whatever the limits are.
int TextureSettings::effectiveAnisoLevel(int anisoLevel) {
    int level = std::clamp(anisoLevel, 1, kMaxAniso);
    switch (anisotropicFiltering_) {
        case AnisotropicFiltering::Disable:
            return 1;
        case AnisotropicFiltering::ForceEnable:
            level = std::max(level, forcedAnisoMin_);
            break;
        case AnisotropicFiltering::Enable:
            break;
    }
    return std::min(level, globalAnisoMax_);
}

}  // namespace orn::engine
