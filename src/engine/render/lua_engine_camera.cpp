// Lua glue of cameras and what they render into and run: render textures and their
// buffers, cube maps and command buffers; no logic here.

#include "engine/lua_engine.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/cubemap.h"
#include "engine/render/render_texture.h"
#include "lua/class_builder.h"

namespace orn::engine::glue {

void registerCameraTargets(lua_State* L) {
    // The class table only, for the members that take a class (GetComponent(id, Engine.Camera));
    // scripts drive cameras through LuaUtils.CameraEx.
    lua::ClassBuilder<Camera>(L, "Engine", "Camera").base<Behaviour>();
    lua::ClassBuilder<RenderTexture>(L, "Engine", "RenderTexture")
        .base<Texture>()
        .staticMethod("New",
                      [](int width, int height, std::optional<int> depth) {
                          return RenderTexture::create(width, height, depth.value_or(24));
                      })
        .property("depth", &RenderTexture::depth)
        .property(
            "dimension", [](const RenderTexture& t) { return t.dimension(); },
            [](RenderTexture& t, int dimension) { t.setDimension(dimension); })
        .property("colorBuffer", &RenderTexture::colorBuffer)
        .property("depthBuffer", &RenderTexture::depthBuffer)
        // r, g, b, a of a pixel (of a face of a cube).
        .method("GetPixel", [](const RenderTexture& t, int x, int y, std::optional<int> face) {
            glm::vec4 c = t.getPixel(x, y, face.value_or(0));
            return std::tuple(c.r, c.g, c.b, c.a);
        });
    lua::ClassBuilder<RenderBuffer>(L, "Engine", "RenderBuffer").base<HostObject>();
    lua::ClassBuilder<Cubemap>(L, "Engine", "Cubemap")
        .base<Texture>()
        .staticMethod("New", [](int size) { return Cubemap::create(size); })
        .method("GetPixel", [](const Cubemap& c, int face, int x, int y) {
            glm::vec4 p = c.getPixel(face, x, y);
            return std::tuple(p.r, p.g, p.b, p.a);
        });
    lua::ClassBuilder<CommandBuffer>(L, "Engine", "CommandBuffer")
        .base<HostObject>()
        .staticMethod(
            "New", [](std::optional<std::string> name) { return std::make_shared<CommandBuffer>(name.value_or("")); })
        .property(
            "name", [](const CommandBuffer& b) { return b.name(); }, &CommandBuffer::setName)
        .property("executionCount", &CommandBuffer::executionCount);
}

}  // namespace orn::engine::glue
