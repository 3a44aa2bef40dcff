#pragma once

namespace orn::engine {

enum class AnisotropicFiltering { Disable = 0, Enable = 1, ForceEnable = 2 };

// The quality settings every texture follows. Setters throw std::invalid_argument on a
// value the setting cannot take.
class TextureSettings {
public:
    // Mip levels left out of every texture with a mip chain (0 keeps full resolution).
    static int masterTextureLimit() { return masterTextureLimit_; }
    static void setMasterTextureLimit(int limit);
    static int anisotropicFiltering() { return static_cast<int>(anisotropicFiltering_); }
    static void setAnisotropicFiltering(int mode);
    // The level ForceEnable raises every texture to, and the level no texture goes above;
    // -1 for either restores its default (16, and 9 or the maximum if that is lower).
    static void setGlobalAnisotropicFilteringLimits(int forcedMin, int globalMax);
    static int forcedAnisoMin() { return forcedAnisoMin_; }
    static int globalAnisoMax() { return globalAnisoMax_; }
    // anisoLevel under the mode and limits above.
    static int effectiveAnisoLevel(int anisoLevel);

    // Streaming switches; no texture streams headless, so they only read back.
    static inline bool streamingTextureForceLoadAll = false;
    static inline bool streamingTextureDiscardUnusedMips = false;

    static constexpr int kDefaultForcedAnisoMin = 9;
    static constexpr int kMaxAniso = 16;

private:
    static inline int masterTextureLimit_ = 0;
    static inline AnisotropicFiltering anisotropicFiltering_ = AnisotropicFiltering::Enable;
    static inline int forcedAnisoMin_ = kDefaultForcedAnisoMin;
    static inline int globalAnisoMax_ = kMaxAniso;
};

}  // namespace orn::engine
