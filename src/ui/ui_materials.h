#pragma once

#include <memory>
#include <string>

namespace orn::engine {
class Material;
class Shader;
class Texture;
}  // namespace orn::engine

namespace orn::ui {

// The shader UI pictures and text draw with unless a widget names another.
constexpr const char* kUIShaderName = "Unlit/Transparent Colored";
constexpr const char* kMainTextureProperty = "_MainTex";

// The UI shader, made on first use in this engine.
std::shared_ptr<engine::Shader> uiShader();
// A new material of the UI shader drawing `texture` (none for a plain colour).
std::shared_ptr<engine::Material> makeUIMaterial(std::string name, std::shared_ptr<engine::Texture> texture);
// The one material that draws `texture` for every texture widget without a material of its
// own, so that they batch.
std::shared_ptr<engine::Material> sharedUIMaterial(const std::shared_ptr<engine::Texture>& texture);

}  // namespace orn::ui
