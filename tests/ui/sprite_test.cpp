/*
 * Checks which sprites an atlas accepts, how a sprite becomes texture coordinates, and how much of
 * a widget is drawn for filled and sliced types. The tests share an atlas whose one sprite,
 * "button", has its UV origin at (0, 0.5) and covers half the texture in each direction. The last
 * test follows a sprite through to the entry that layoutOfScreen() reports for it.
 */
#include "ui/ui_layout.h"
#include "ui/ui_sprite.h"
#include "ui_fixture.h"

namespace orn::ui::testing {
namespace {

class SpriteTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        atlas = buttonAtlas();
    }
    std::shared_ptr<UIAtlas> atlas;
};

TEST_F(SpriteTest, AnAtlasRefusesSpritesOutsideItsTexture) {
    // 200 + 100 = 300 runs past the texture's width of 256, so the sprite is refused.
    EXPECT_FALSE(atlas->addSprite({"wide", 200, 0, 100, 10}));
    // The rectangle fits; the empty name alone is the reason for refusal.
    EXPECT_FALSE(atlas->addSprite({"", 0, 0, 10, 10}));
    EXPECT_EQ(atlas->spriteList().size(), 1u);
    EXPECT_EQ(atlas->uvRect(*atlas->GetSprite("button")), glm::vec4(0, 0.5f, 0.5f, 0.5f));
}

struct FillCase {
    FillDirection direction;
    float amount;
    bool invert;
    // Given as left, bottom, right, top.
    glm::vec4 rect;  // drawn part of a 200 x 100 centred widget
    // Given as origin and size, unlike the rectangle above.
    glm::vec4 uv;
};

class FillTest : public SpriteTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, AFilledSpriteDrawsItsShare) {
    auto s = widget<UISprite>("bar");
    s->atlas = atlas;
    s->spriteName = "button";
    s->type = SpriteType::Filled;
    s->fillDirection = GetParam().direction;
    s->setFillAmount(GetParam().amount);
    s->invert = GetParam().invert;
    s->SetDimensions(200, 100);
    EXPECT_EQ(s->drawnRect(), GetParam().rect);
    EXPECT_EQ(s->drawnUV(), GetParam().uv);
}

// A quarter of 200 is 50 units, and a quarter of the UV width 0.5 is 0.125. Inverted, the
// right-hand quarter remains, so U starts at 0.5 - 0.125 = 0.375. An amount of 2 draws the same as
// a full sprite, and a radial fill leaves both rectangles whole.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(FillCase{FillDirection::Horizontal, 0.25f, false, {-100, -50, -50, 50}, {0, 0.5f, 0.125f, 0.5f}},
                      FillCase{
                          FillDirection::Horizontal, 0.25f, true, {50, -50, 100, 50}, {0.375f, 0.5f, 0.125f, 0.5f}},
                      FillCase{FillDirection::Vertical, 0.5f, false, {-100, -50, 100, 0}, {0, 0.5f, 0.5f, 0.25f}},
                      FillCase{FillDirection::Horizontal, 2.0f, false, {-100, -50, 100, 50}, {0, 0.5f, 0.5f, 0.5f}},
                      FillCase{FillDirection::Radial360, 0.3f, false, {-100, -50, 100, 50}, {0, 0.5f, 0.5f, 0.5f}}));

TEST_F(SpriteTest, ASlicedSpriteIsNeverSmallerThanItsBorders) {
    auto s = widget<UISprite>("frame");
    s->atlas = atlas;
    s->spriteName = "button";
    s->type = SpriteType::Sliced;
    s->SetDimensions(10, 10);
    // The request for 10 x 10 is raised to 40 x 20, the least size the borders allow.
    EXPECT_EQ(s->width(), 40);
    EXPECT_EQ(s->height(), 20);
    // Goes back to the sprite's own pixel width, which is above that minimum.
    s->MakePixelPerfect();
    EXPECT_EQ(s->width(), 128);
}

TEST_F(SpriteTest, TheLayoutReportsTheSpriteItsUVAndScreenRect) {
    auto s = widget<UISprite>("icon");
    s->atlas = atlas;
    s->spriteName = "button";
    s->SetDimensions(128, 64);
    s->transform().setLocalPosition({100, 50, 0});
    s->setColor({1, 0, 0, 0.5f});
    const auto screen = layoutOfScreen();
    // Stops the test before the entries are indexed if the layout is empty.
    ASSERT_EQ(screen.size(), 1u);
    EXPECT_EQ(screen[0].atlas, "common");
    EXPECT_EQ(screen[0].sprite, "button");
    EXPECT_EQ(screen[0].spriteType, "Simple");
    EXPECT_EQ(screen[0].uvRect, glm::vec4(0, 0.5f, 0.5f, 0.5f));
    // The screen's centre 640 plus the position 100 minus half the width 64 gives 676. Vertically
    // a positive position adds, so y counts upwards and this corner is the bottom left.
    EXPECT_NEAR(screen[0].screenRect.x, 640 + 100 - 64, 0.01);
    EXPECT_NEAR(screen[0].screenRect.y, 360 + 50 - 32, 0.01);
    EXPECT_NEAR(screen[0].screenRect.z, 128, 0.01);
    EXPECT_FLOAT_EQ(screen[0].finalAlpha, 0.5f);
    EXPECT_EQ(screen[0].panel, "Panel");
}

}  // namespace
}  // namespace orn::ui::testing
