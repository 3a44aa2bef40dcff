#include <cmath>
#include <optional>

#include "engine/render/material.h"
#include "engine/render/texture_2d.h"
#include "ui/ui_draw_call.h"
#include "ui/ui_label.h"
#include "ui/ui_layout.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"
#include "ui_fixture.h"

namespace orn::ui::testing {
namespace {

// The vertex at `at` (within a hundredth of a pixel), if there is one.
std::optional<std::size_t> vertexAt(const UIGeometry& g, glm::vec2 at) {
    for (std::size_t i = 0; i < g.verts.size(); ++i)
        if (glm::distance(glm::vec2(g.verts[i]), at) < 0.01f) return i;
    return std::nullopt;
}

// A 200 x 100 sprite about its centre showing "button" (128 x 64 pixels at the top left of a
// 256 x 128 atlas: texture coordinates 0..0.5 across, 0.5..1 up; borders 20 across, 10 up).
struct ShapeCase {
    const char* what;
    SpriteType type;
    FillDirection direction;
    float amount;
    bool invert;
    int width;
    int vertices;
    glm::vec2 vertex;  // one vertex that must be there, with its texture coordinates
    glm::vec2 uv;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.what; }

class GeometryTest : public UITest, public ::testing::WithParamInterface<ShapeCase> {
protected:
    void SetUp() override {
        UITest::SetUp();
        atlas = buttonAtlas();
    }
    std::shared_ptr<UISprite> sprite(const std::string& name, SpriteType type, int width = 200) {
        auto s = widget<UISprite>(name);
        s->atlas = atlas;
        s->spriteName = "button";
        s->type = type;
        s->SetDimensions(width, 100);
        return s;
    }
    std::shared_ptr<UIAtlas> atlas;
};

TEST_P(GeometryTest, EachSpriteTypeFillsItsQuads) {
    const ShapeCase& c = GetParam();
    auto s = sprite("shape", c.type, c.width);
    s->fillDirection = c.direction;
    s->setFillAmount(c.amount);
    s->invert = c.invert;
    const UIGeometry g = s->geometry();
    ASSERT_EQ(g.vertexCount(), c.vertices) << c.what;
    ASSERT_EQ(g.uvs.size(), g.verts.size());
    ASSERT_EQ(g.cols.size(), g.verts.size());
    if (c.vertices == 0) return;
    auto found = vertexAt(g, c.vertex);
    ASSERT_TRUE(found) << c.what;
    EXPECT_NEAR(g.uvs[*found].x, c.uv.x, 1e-4) << c.what;
    EXPECT_NEAR(g.uvs[*found].y, c.uv.y, 1e-4) << c.what;
}

const float kTan18 = std::tan(18.0f * 3.14159265f / 180);

INSTANTIATE_TEST_SUITE_P(
    Shapes, GeometryTest,
    ::testing::Values(
        ShapeCase{"simple", SpriteType::Simple, FillDirection::Horizontal, 1, false, 200, 4, {100, 50}, {0.5f, 1}},
        // Nine quads; the left border ends 20 pixels in, 20 of the picture's 128 pixels across.
        ShapeCase{"sliced",
                  SpriteType::Sliced,
                  FillDirection::Horizontal,
                  1,
                  false,
                  200,
                  36,
                  {-80, -40},
                  {20 / 128.0f * 0.5f, 0.5f + 10 / 64.0f * 0.5f}},
        // 300 x 100 in 128 x 64 tiles: three columns, two rows, the last ones cut.
        ShapeCase{"tiled",
                  SpriteType::Tiled,
                  FillDirection::Horizontal,
                  1,
                  false,
                  300,
                  24,
                  {150, 50},
                  {44 / 128.0f * 0.5f, 0.5f + 36 / 64.0f * 0.5f}},
        ShapeCase{
            "horizontal", SpriteType::Filled, FillDirection::Horizontal, 0.25f, false, 200, 4, {-50, 50}, {0.125f, 1}},
        ShapeCase{"empty fill", SpriteType::Filled, FillDirection::Radial360, 0, false, 200, 0, {}, {}},
        // A quarter turn from the left edge about the bottom-left corner: half of it ends on the diagonal.
        ShapeCase{
            "radial90 half", SpriteType::Filled, FillDirection::Radial90, 0.5f, false, 200, 4, {0, 50}, {0.25f, 1}},
        ShapeCase{"radial180 inverted",
                  SpriteType::Filled,
                  FillDirection::Radial180,
                  0.25f,
                  true,
                  200,
                  4,
                  {100, 50},
                  {0.5f, 1}},
        // 0.3 of a turn clockwise from the top: the whole top-right quarter, then 18 degrees below +x.
        ShapeCase{"radial360 clockwise",
                  SpriteType::Filled,
                  FillDirection::Radial360,
                  0.3f,
                  false,
                  200,
                  8,
                  {100, -100 * kTan18},
                  {0.5f, 0.5f + (50 - 100 * kTan18) / 100 * 0.5f}},
        ShapeCase{"radial360 inverted",
                  SpriteType::Filled,
                  FillDirection::Radial360,
                  0.3f,
                  true,
                  200,
                  8,
                  {-100, -100 * kTan18},
                  {0, 0.5f + (50 - 100 * kTan18) / 100 * 0.5f}},
        ShapeCase{"radial360 whole",
                  SpriteType::Filled,
                  FillDirection::Radial360,
                  1,
                  false,
                  200,
                  16,
                  {-100, -50},
                  {0, 0.5f}}));

TEST_F(GeometryTest, ARadialFillCoversItsShareOfTheArea) {
    auto s = sprite("dial", SpriteType::Filled);
    float last = 0;
    for (FillDirection direction : {FillDirection::Radial90, FillDirection::Radial180, FillDirection::Radial360}) {
        s->fillDirection = direction;
        for (float amount : {0.1f, 0.25f, 0.4f, 0.5f, 0.75f, 0.9f, 1.0f}) {
            s->setFillAmount(amount);
            const UIGeometry g = s->geometry();
            float area = 0;  // shoelace over each quad
            for (std::size_t q = 0; q < g.verts.size(); q += 4) {
                float twice = 0;
                for (int i = 0; i < 4; ++i) {
                    const glm::vec3 a = g.verts[q + i], b = g.verts[q + (i + 1) % 4];
                    twice += a.x * b.y - b.x * a.y;
                }
                area += std::abs(twice) / 2;
            }
            // The share is not linear in the angle on a rectangle, but the whole and the
            // halves of a turn about the centre are; more sweep always covers more.
            if (amount == 1.0f || (direction == FillDirection::Radial360 && amount == 0.5f))
                EXPECT_NEAR(area, 200 * 100 * amount, 0.5f) << int(direction) << " " << amount;
            if (amount > 0.1f) EXPECT_GT(area, last) << int(direction) << " " << amount;
            last = area;
        }
    }
}

TEST_F(GeometryTest, GradientAndColourReachTheVertices) {
    auto s = sprite("bar", SpriteType::Simple);
    s->setColor({1, 0.5f, 1, 0.5f});
    s->applyGradient = true;
    s->gradientTop = {1, 1, 1, 1};
    s->gradientBottom = {0, 0, 0, 1};
    const UIGeometry g = s->geometry();
    const std::size_t top = *vertexAt(g, {-100, 50}), bottom = *vertexAt(g, {-100, -50});
    EXPECT_EQ(g.cols[top], glm::vec4(1, 0.5f, 1, 0.5f));
    EXPECT_EQ(g.cols[bottom], glm::vec4(0, 0, 0, 0.5f));
}

TEST_F(GeometryTest, DrawCallsBatchByMaterialAndKeepTheirIds) {
    auto otherAtlas = std::make_shared<UIAtlas>("other", 64, 64);
    otherAtlas->addSprite({"dot", 0, 0, 8, 8});
    auto texture = engine::Texture2D::create(4, 4);
    texture->setName("photo");
    auto a = sprite("a", SpriteType::Simple);
    a->setDepth(0);
    auto b = sprite("b", SpriteType::Sliced);
    b->setDepth(1);
    auto t1 = widget<UITexture>("t1");
    t1->texture = texture;
    t1->setDepth(2);
    auto t2 = widget<UITexture>("t2");
    t2->texture = texture;
    t2->setDepth(3);
    auto c = widget<UISprite>("c");
    c->atlas = otherAtlas;
    c->spriteName = "dot";
    c->setDepth(4);
    panel->clipping = Clipping::SoftClip;
    panel->setBaseClipRegion({0, 0, 400, 300});
    panel->clipSoftness = {8, 6};

    const auto calls = panel->drawCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0]->baseMaterial->name(), "common");
    EXPECT_EQ(calls[0]->widgets.size(), 2u);
    EXPECT_EQ(calls[0]->vertexCount(), 4 + 36);
    EXPECT_EQ(calls[1]->mainTexture(), texture);
    EXPECT_EQ(calls[1]->widgets.size(), 2u);
    EXPECT_EQ(calls[1]->vertexCount(), 8);
    EXPECT_EQ(calls[2]->baseMaterial->name(), "other");
    EXPECT_EQ(calls[2]->shader()->name(), "Unlit/Transparent Colored");
    EXPECT_EQ((std::vector<int>{calls[0]->renderQueue, calls[1]->renderQueue, calls[2]->renderQueue}),
              (std::vector<int>{3000, 3001, 3002}));
    ASSERT_TRUE(calls[2]->clipRegion);
    EXPECT_EQ(*calls[2]->clipRegion, glm::vec4(0, 0, 400, 300));
    EXPECT_EQ(calls[2]->clipSoftness, glm::vec2(8, 6));
    EXPECT_EQ(t2->drawCall(), calls[1]);
    EXPECT_EQ(t1->material(), t2->material());

    // Rebuilt with the same shape, the calls are the same objects; fewer calls release the rest.
    const int firstId = calls[0]->instanceId();
    c->setDepth(-1);  // "other" first, then "common", the textures
    const auto again = panel->drawCalls();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0]->instanceId(), firstId);
    EXPECT_EQ(again[0]->baseMaterial->name(), "other");
    auto third = again[2];
    t1->sceneObject().setActive(false);
    t2->sceneObject().setActive(false);
    EXPECT_EQ(panel->drawCalls().size(), 2u);
    EXPECT_TRUE(third->destroyed());
}

TEST_F(GeometryTest, TheLayoutCarriesTheGeometryOnScreen) {
    auto s = sprite("dial", SpriteType::Filled);
    s->fillDirection = FillDirection::Radial90;
    s->setFillAmount(0.5f);
    s->transform().setLocalPosition({100, 0, 0});
    const auto screen = layoutOfScreen();
    ASSERT_EQ(screen.size(), 1u);
    ASSERT_EQ(screen[0].vertices.size(), 4u);
    // The widget's (0, 50) is 100 right of the screen's centre (640, 360) and 50 up.
    bool found = false;
    for (const glm::vec2& v : screen[0].vertices) found = found || glm::distance(v, glm::vec2(740, 410)) < 0.01f;
    EXPECT_TRUE(found);
    EXPECT_EQ(screen[0].uvs.size(), 4u);
}

}  // namespace
}  // namespace orn::ui::testing
