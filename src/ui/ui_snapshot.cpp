/*
 * Paints the current screen layout into an image with cairo and saves it as a PNG. drawSnapshot
 * takes the widgets from layoutOfScreen in the order given, later ones over earlier ones, and
 * picks a drawing function by kind. Labels are drawn as text and textures with their pixels, while
 * sprites appear as flat coloured quads with an outline. Layout coordinates have y going up and
 * cairo's go down, so each drawing function flips y with the screen height. Cairo state set for
 * one widget is undone before the next.
 */
#include "ui/ui_snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <cairo.h>

#include <cairo-ft.h>

#include "engine/render/texture_2d.h"
#include "engine/screen.h"
#include "ui/font_metrics.h"
#include "ui/ui_layout.h"

namespace orn::ui {

namespace {

constexpr double kBackdrop = 0.12;  // an empty screen is this grey

// Cairo objects are reference counted: this drops one reference, and a context holds its own on
// the surface it draws to.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Screen rectangles count from the bottom-left corner; the picture's rows from the top.
void pathRect(cairo_t* cr, const glm::vec4& r, int screenHeight) {
    // On a screen 100 high, a rectangle at y 10 with height 20 starts at row 100 - 30 = 70.
    cairo_rectangle(cr, r.x, screenHeight - (r.y + r.w), r.z, r.w);
}

void setColor(cairo_t* cr, const WidgetLayout& w) {
    // finalAlpha takes the place of the colour's own alpha.
    cairo_set_source_rgba(cr, w.color.r, w.color.g, w.color.b, w.finalAlpha);
}

// Adds a closed outline to the current path without starting a new one, so callers can collect
// several quads before a single stroke. They must make sure that four vertices exist from `first`
// on.
void pathQuad(cairo_t* cr, const WidgetLayout& w, std::size_t first, int screenHeight) {
    cairo_move_to(cr, w.vertices[first].x, screenHeight - w.vertices[first].y);
    for (std::size_t i = first + 1; i < first + 4; ++i)
        cairo_line_to(cr, w.vertices[i].x, screenHeight - w.vertices[i].y);
    cairo_close_path(cr);
}

// A sprite: its quads in their colours, outlined a shade darker (each tile and each part of a
// radial fill, the whole rectangle otherwise).
void drawPicture(cairo_t* cr, const WidgetLayout& w, int screenHeight) {
    // Testing q + 3 against the size skips an incomplete last quad and avoids the unsigned
    // wraparound that size - 3 would have with no vertices.
    for (std::size_t q = 0; q + 3 < w.vertices.size(); q += 4) {
        glm::vec4 c(0);
        // The four corner colours are averaged into one flat fill, so two white and two black
        // corners come out mid grey.
        for (std::size_t i = q; i < q + 4; ++i) c += w.colors[i] / 4.0f;
        cairo_new_path(cr);
        pathQuad(cr, w, q, screenHeight);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_fill(cr);
    }
    const glm::vec4 c = w.colors.empty() ? w.color : w.colors.front();
    cairo_set_source_rgba(cr, c.r * 0.6, c.g * 0.6, c.b * 0.6, c.a);
    cairo_set_line_width(cr, 1);
    cairo_new_path(cr);
    // Other sprite types may also consist of several quads; outlining only their rectangle keeps
    // the inner seams from showing.
    if (w.spriteType == "Tiled" || w.spriteType == "Filled") {
        for (std::size_t q = 0; q + 3 < w.vertices.size(); q += 4) pathQuad(cr, w, q, screenHeight);
    } else if (!w.vertices.empty()) {
        pathRect(cr, w.screenRect, screenHeight);
    }
    cairo_stroke(cr);
}

// A texture widget: each quad shows the part of its texture's pixels its texture coordinates
// name (the mapping solved from three of its corners).
void drawTexture(cairo_t* cr, const WidgetLayout& w, int screenHeight) {
    auto texture = std::dynamic_pointer_cast<const engine::Texture2D>(w.textureObject);
    // Without readable 2D pixels the widget is still shown, as plain coloured quads.
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return drawPicture(cr, w, screenHeight);
    const int tw = texture->width(), th = texture->height();
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th));
    const auto pixels = texture->getPixels32();
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            // Cairo's ARGB32 format expects colour premultiplied by alpha: red 200 at alpha 128 is
            // stored as 200 * 128 / 255 = 100.
            const auto& p = pixels[static_cast<std::size_t>((th - 1 - y) * tw + x)];  // texture rows go up
            const unsigned a = p.a;
            // The stride is in bytes, so the row offset is added before the cast and the column
            // after it.
            auto* out = reinterpret_cast<uint32_t*>(data + y * stride) + x;
            *out = (a << 24) | ((p.r * a / 255) << 16) | ((p.g * a / 255) << 8) | (p.b * a / 255);
        }
    // The pixels were written behind cairo's back, so it must be told before the surface is used
    // as a source.
    cairo_surface_mark_dirty(image.get());
    for (std::size_t q = 0; q + 3 < w.vertices.size(); q += 4) {
        // Image pixel (u * width, (1 - v) * height) to the picture's point, through corners q..q+2.
        double src[3][2], dst[3][2];
        for (int i = 0; i < 3; ++i) {
            src[i][0] = w.uvs[q + i].x * tw;
            src[i][1] = (1 - w.uvs[q + i].y) * th;
            dst[i][0] = w.vertices[q + i].x;
            dst[i][1] = screenHeight - w.vertices[q + i].y;
        }
        // a and c are the x and y of the first edge in image pixels, b and d those of the second.
        // The determinant is zero when the texture coordinates collapse to a line or a point; no
        // mapping exists then and the quad is skipped.
        const double a = src[1][0] - src[0][0], b = src[2][0] - src[0][0];
        const double c = src[1][1] - src[0][1], d = src[2][1] - src[0][1];
        const double det = a * d - b * c;
        if (std::abs(det) < 1e-9) continue;
        double m[2][2];
        for (int r = 0; r < 2; ++r) {
            // Solves, for one output axis, the two equations that carry both image edges onto the
            // drawn ones. Image edges (0, -64) and (64, -64) with drawn x steps 0 and 128 have
            // determinant 4096 and give m[0][0] = 128 * 64 / 4096 = 2, a doubling in x.
            const double e = dst[1][r] - dst[0][r], f = dst[2][r] - dst[0][r];
            m[r][0] = (e * d - f * c) / det;
            m[r][1] = (f * a - e * b) / det;
        }
        cairo_matrix_t map;
        // Cairo takes the matrix column by column, hence m[1][0] in second place. The last two
        // values are the shift that lands the first corner exactly on its drawn point.
        cairo_matrix_init(&map, m[0][0], m[1][0], m[0][1], m[1][1],
                          dst[0][0] - m[0][0] * src[0][0] - m[0][1] * src[0][1],
                          dst[0][1] - m[1][0] * src[0][0] - m[1][1] * src[0][1]);
        cairo_save(cr);
        cairo_new_path(cr);
        // The clip is set before the transform because the vertices are already in picture
        // coordinates. It is needed because the paint below would otherwise show the whole image,
        // not just this quad's part.
        pathQuad(cr, w, q, screenHeight);
        cairo_clip(cr);
        cairo_transform(cr, &map);
        cairo_set_source_surface(cr, image.get(), 0, 0);
        // The first corner's alpha applies to the whole quad.
        cairo_paint_with_alpha(cr, w.colors[q].a);
        cairo_restore(cr);
    }
}

// The lines of a label from the top of its rectangle, moved by `offset` (screen pixels, y up).
void drawTextLines(cairo_t* cr, const WidgetLayout& w, int screenHeight, glm::vec2 offset) {
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    const double top = screenHeight - (w.screenRect.y + w.screenRect.w) - offset.y;
    // Cairo places text by its baseline, so the first line moves down by the ascent to sit below
    // the rectangle's top.
    double baseline = top + extents.ascent;
    std::size_t start = 0;
    // The test includes the size itself so that a trailing newline still yields an empty last
    // line. For "a\nb", start goes 0, 2, 4 and the loop ends.
    while (start <= w.text.size()) {
        const std::size_t end = std::min(w.text.find('\n', start), w.text.size());
        const std::string line = w.text.substr(start, end - start);
        cairo_text_extents_t size;
        cairo_text_extents(cr, line.c_str(), &size);
        double x = w.screenRect.x + offset.x;
        if (w.textAlignment == 0) x += (w.screenRect.z - size.x_advance) / 2;
        if (w.textAlignment > 0) x += w.screenRect.z - size.x_advance;
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, line.c_str());
        baseline += extents.height;
        start = end + 1;
    }
}

// A label: its effect's copies in the effect colour, then the text over them.
void drawText(cairo_t* cr, cairo_font_face_t* font, const WidgetLayout& w, int screenHeight) {
    // Without a font, labels are left out and the rest of the picture is still drawn.
    if (!font || w.text.empty() || w.fontSize <= 0) return;
    cairo_set_font_face(cr, font);
    cairo_set_font_size(cr, w.fontSize);
    // Multiplying by finalAlpha makes the effect fade together with its label.
    cairo_set_source_rgba(cr, w.effectColor.r, w.effectColor.g, w.effectColor.b, w.effectColor.a * w.finalAlpha);
    for (const glm::vec2& offset : w.textEffectOffsets) drawTextLines(cr, w, screenHeight, offset);
    setColor(cr, w);
    drawTextLines(cr, w, screenHeight, {0, 0});
}

}  // namespace

// Returns false with `error` filled in when the picture can't be written or moved into place;
// `error` is left untouched on success.
bool drawSnapshot(const std::string& pngPath, std::string& error) {
    const int width = std::max(engine::Screen::width(), 1), height = std::max(engine::Screen::height(), 1);
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    Context cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), kBackdrop, kBackdrop, kBackdrop);
    cairo_paint(cr.get());
    auto* face = static_cast<FT_Face>(FontMetrics::shared().face());
    // Cairo only borrows the FreeType face, so the shared metrics must keep it alive while the
    // text is drawn.
    cairo_font_face_t* font = face ? cairo_ft_font_face_create_for_ft_face(face, 0) : nullptr;
    for (const WidgetLayout& w : layoutOfScreen()) {
        // Clips can only shrink within a saved state, so each widget gets its own save and
        // restore; otherwise one widget's clip would cut off those after it.
        cairo_save(cr.get());
        if (w.clipRect) {
            pathRect(cr.get(), *w.clipRect, height);
            cairo_clip(cr.get());
        }
        if (w.kind == "UILabel")
            drawText(cr.get(), font, w, height);
        else if (w.kind == "UITexture")
            drawTexture(cr.get(), w, height);
        else if (w.kind == "UISprite")
            drawPicture(cr.get(), w, height);
        cairo_restore(cr.get());
    }
    if (font) cairo_font_face_destroy(font);
    cairo_surface_flush(surface.get());
    // The picture goes to a neighbouring file first and is renamed once complete, so a failed
    // write leaves an existing picture at pngPath intact. Staying in the same directory normally
    // keeps the rename within one file system.
    const std::string partial = pngPath + ".orn-part";
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), partial.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::remove(partial.c_str());
        error = std::string("cannot write ") + pngPath + ": " + cairo_status_to_string(status);
        return false;
    }
    std::error_code ec;
    // The error_code overload reports a failed rename through `ec` instead of throwing, so the
    // leftover file can be removed here.
    std::filesystem::rename(partial, pngPath, ec);
    if (ec) {
        std::remove(partial.c_str());
        error = "cannot write " + pngPath + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace orn::ui
