/*
 * Makes font objects around glyph metrics, which a font either owns, when read from a file, or
 * borrows from the shared ones. Both ways of making one hand it to adopt before returning it, and
 * the material is made at the first request.
 */
#include "ui/ui_font.h"

#include "engine/render/material.h"
#include "ui/ui_materials.h"

namespace orn::ui {

UIFont::UIFont(Key, std::string name, FontMetrics* metrics, std::unique_ptr<FontMetrics> owned)
    : Object(std::move(name)), metrics_(metrics), owned_(std::move(owned)) {}

std::shared_ptr<UIFont> UIFont::load(const std::string& path, std::string& error) {
    auto metrics = FontMetrics::open(path);
    if (!metrics) {
        error = "cannot read a font from '" + path + "'";
        return nullptr;
    }
    FontMetrics* raw = metrics.get();
    // Without a slash the search gives npos, and adding 1 wraps to 0, so the whole path becomes
    // the name.
    auto font = std::make_shared<UIFont>(Key{}, path.substr(path.find_last_of('/') + 1), raw, std::move(metrics));
    adopt(font);
    return font;
}

std::shared_ptr<UIFont> UIFont::defaultFont() {
    static std::weak_ptr<UIFont> current;  // main thread only; a reset engine makes a new one
    auto font = current.lock();
    // A font can still be referenced after it stopped existing as an engine object, so the lock
    // alone does not decide.
    if (!exists(font)) {
        font = std::make_shared<UIFont>(Key{}, "UI Font", &FontMetrics::shared(), nullptr);
        adopt(font);
        current = font;
    }
    return font;
}

std::shared_ptr<engine::Material> UIFont::material() const {
    if (!exists(material_)) material_ = makeUIMaterial(name(), nullptr);
    return material_;
}

}  // namespace orn::ui
