#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace orn::engine {
class Texture;
}

namespace orn::ui {

// How one visible widget looks on screen, as a renderer (or a snapshot) would draw it.
// Rectangles are (x, y, width, height) in screen pixels from the bottom-left corner.
struct WidgetLayout {
    int instanceId = 0;  // the widget component's
    std::string name;    // its scene object's
    std::string kind;    // "UILabel", "UISprite", "UITexture", "UIWidget"...
    glm::vec4 screenRect{0};
    glm::vec4 color{1};
    float finalAlpha = 1;
    int depth = 0;
    int drawOrder = 0;                  // 0 first
    std::string panel;                  // the panel's scene object
    std::optional<glm::vec4> clipRect;  // what its panels leave visible, screen pixels
    // Pictures: the atlas (or texture) and sprite, the drawn part and the texture coordinates.
    std::string atlas;
    std::string sprite;
    std::string texture;
    std::shared_ptr<const engine::Texture> textureObject;  // a texture widget's texture
    glm::vec4 uvRect{0, 0, 1, 1};
    std::string spriteType;  // "Simple", "Sliced", "Tiled", "Filled"
    float fillAmount = 1;
    // Labels.
    std::string text;
    int fontSize = 0;
    // Where the lines sit across the rectangle: -1 left, 0 centred, 1 right.
    int textAlignment = 0;
    // A shadow's or outline's copies of the text: screen-pixel offsets and their colour.
    std::vector<glm::vec2> textEffectOffsets;
    glm::vec4 effectColor{0, 0, 0, 1};
    // What it draws: quads of four vertices in screen pixels, their texture coordinates and colours.
    std::vector<glm::vec2> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
};

// Every visible widget of every panel, in draw order (panels by depth, then each panel's
// widgets by depth and material), through the first UI camera; empty without one.
std::vector<WidgetLayout> layoutOfScreen();

}  // namespace orn::ui
