#pragma once

#include <memory>
#include <string>

#include "engine/scene/object.h"
#include "ui/font_metrics.h"

namespace orn::engine {
class Material;
}

namespace orn::ui {

// A font labels print with, as an object scripts can hold: its glyph measures, the material
// its text draws with and the size it prints at by default. The UI font setting's font is one
// of these too (defaultFont).
class UIFont : public engine::Object {
    struct Key {
        explicit Key() = default;
    };

public:
    UIFont(Key, std::string name, FontMetrics* metrics, std::unique_ptr<FontMetrics> owned);
    // A font read from a file (already in the object table); null, with why, when it cannot be read.
    static std::shared_ptr<UIFont> load(const std::string& path, std::string& error);
    // The font of the UI font setting, one object per engine.
    static std::shared_ptr<UIFont> defaultFont();

    FontMetrics& metrics() const { return *metrics_; }
    const std::string& path() const { return metrics_->fontPath(); }
    std::shared_ptr<engine::Material> material() const;
    int defaultSize = 16;

private:
    FontMetrics* metrics_;
    std::unique_ptr<FontMetrics> owned_;
    mutable std::shared_ptr<engine::Material> material_;
};

}  // namespace orn::ui
