// Lua glue of the toolkit's drawing: geometry buffers (Engine.UIGeometry), fonts
// (Engine.UIFont) and the enumerations of sprite and text settings; no logic here.

#include "ui/lua_ui_drawing.h"

#include <stdexcept>

#include "lua/class_builder.h"
#include "lua/enumeration.h"
#include "lua/vector_stack.h"
#include "ui/ui_font.h"
#include "ui/ui_geometry.h"

namespace orn::ui {

void registerUIDrawingClasses(lua_State* L) {
    // The verts, uvs and cols getters return by value, so a read copies the whole buffer and later
    // changes to the geometry do not show in the copy. Code that walks a buffer does better to
    // read it once before the loop.
    lua::ClassBuilder<UIGeometry>(L, "Engine", "UIGeometry")
        .staticMethod("New", [] { return std::make_shared<UIGeometry>(); })
        .property("vertexCount", &UIGeometry::vertexCount)
        .property("hasVertices", &UIGeometry::hasVertices)
        .property("verts", [](const UIGeometry& g) { return g.verts; })
        .property("uvs", [](const UIGeometry& g) { return g.uvs; })
        .property("cols", [](const UIGeometry& g) { return g.cols; })
        .method("Clear", &UIGeometry::clear);
    lua::ClassBuilder<UIFont>(L, "Engine", "UIFont")
        .base<engine::Object>()
        .staticMethod("Load",
                      [](const std::string& path) {
                          // load reports failure by a null font and a message; the message becomes
                          // the exception's text, which runtime_error copies before the local
                          // string goes away.
                          std::string error;
                          auto font = UIFont::load(path, error);
                          if (!font) throw std::runtime_error(error);
                          return font;
                      })
        .staticProperty(
            "path", [] { return FontMetrics::shared().fontPath(); },
            [](const std::string& path) {
                // Acts on the shared FontMetrics, so a change affects whatever measures through
                // it, while fontPath below belongs to one font object. When the file cannot be
                // read, the previous font stays in use and the caller gets the exception.
                if (!FontMetrics::shared().setFontPath(path))
                    throw std::runtime_error("cannot read a font from '" + path + "'");
            })
        .property("fontPath", &UIFont::path)
        .property(
            "defaultSize", [](const UIFont& f) { return f.defaultSize; }, [](UIFont& f, int v) { f.defaultSize = v; });
    // Same order as the C++ Flip enum, where Both stands apart as a fourth value, 3.
    lua::enumeration(L, "Engine.UI", "Flip", {{"Nothing", 0}, {"Horizontally", 1}, {"Vertically", 2}, {"Both", 3}});
    // Matches the order of the C++ AdvancedType, so a change to either has to be made in both.
    lua::enumeration(L, "Engine.UI", "AdvancedType", {{"Invisible", 0}, {"Sliced", 1}, {"Tiled", 2}});
    lua::enumeration(L, "Engine.UI", "FontStyle", {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
    lua::enumeration(L, "Engine.UI", "SymbolStyle", {{"None", 0}, {"Normal", 1}, {"Colored", 2}});
    lua::enumeration(L, "Engine.UI", "Modifier", {{"None", 0}, {"ToUppercase", 1}, {"ToLowercase", 2}, {"Custom", 3}});
}

}  // namespace orn::ui
