// Lua glue: the camera facade's targets, command buffers, rendering and the callbacks
// around every render.

#include "core/delegate.h"
#include "engine/render/command_buffer.h"
#include "engine/render/cubemap.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "lua/object.h"
#include "script/value_stack.h"
#include "scriptapi/lua_facade_camera.h"

namespace orn::scriptapi::glue {

namespace {

using engine::Camera;
using engine::CommandBuffer;
using engine::Cubemap;
using engine::RenderBuffer;
using engine::RenderTexture;
using BufferPtr = std::shared_ptr<CommandBuffer>;
using RenderBufferPtr = std::shared_ptr<RenderBuffer>;

// A script's callback: called with the rendering camera's id, registered under the id the
// callback was set with.
struct ScriptCallback {
    // Never empty in a stored callback: the set_ method makes a new delegate when the script's
    // value is not one already, so the call below needs no null test.
    std::shared_ptr<OrnDelegate> delegate;
    // The id of the target through which the callback was set, fixed at that moment. The camera
    // that renders later may be a different one.
    int32_t owner;

    // Runs once for each camera the engine calls back for, with that camera's id as the only
    // argument.
    void operator()(Camera& camera) const {
        delegate->call(Values{Core::AddDependentObject(owner, camera.sharedAs<Camera>())});
    }
};

// Binds one callback slot as a readable static property plus a set_ method. The slot is captured
// by reference and must outlive the builder's lambdas, which holds for the static Camera members
// passed in. Writing has a method of its own because it needs the Owner parameter, which takes no
// script argument and is read from stack position 1.
void describeCallback(CameraFacade& b, const std::string& name, Camera::Callback& callback) {
    b.staticProperty(name, [&callback]() -> std::shared_ptr<OrnDelegate> {
         // target() gives null both for an empty slot and for one that holds another kind of
         // callable, so a callback set from C++ reads as no delegate.
         auto* held = callback.target<ScriptCallback>();
         return held ? held->delegate : nullptr;
     }).staticMethod("set_" + name, {"owner", "value"}, [&callback](Owner owner, const Value& value) {
        // Nil clears the slot and has to be handled before the wrapping below, which would
        // otherwise treat it as a callback.
        if (value.isNil()) {
            callback = nullptr;
            return;
        }
        auto delegate = value.objectAs<OrnDelegate>();
        // A delegate is stored as it is, so the property hands back that same object; other values
        // are wrapped in a new delegate first. The assignment replaces the callback held before,
        // it does not add to it.
        callback = ScriptCallback{delegate ? delegate : std::make_shared<OrnDelegate>(Values{value}), owner.id};
    });
}

void describeTargets(CameraFacade& b) {
    b.property("targetTexture", &Camera::targetTexture,
               [](Camera& c, std::shared_ptr<RenderTexture> t) { c.setTargetTexture(std::move(t)); })
        .property("activeTexture", &Camera::activeTexture)
        .method("SetTargetBuffers", {"colorBuffer", "depthBuffer"},
                [](Camera& c, const RenderBufferPtr& color, const RenderBufferPtr& depth) {
                    // The single colour buffer becomes a list of one, so this form and the array
                    // form end in the same setter.
                    c.setTargetBuffers({color}, depth);
                })
        .method("SetTargetBuffers", {"colorBuffers", "depthBuffer"}, &Camera::setTargetBuffers)
        .method("SetReplacementShader", {"shader", "replacementTag"},
                [](Camera& c, std::shared_ptr<engine::Shader> shader, std::string tag) {
                    c.setReplacementShader(std::move(shader), std::move(tag));
                })
        .method("ResetReplacementShader", &Camera::resetReplacementShader);
}

// Mostly direct bindings. GetCommandBuffers goes through a lambda that passes the event number on
// unchanged.
void describeCommandBuffers(CameraFacade& b) {
    b.property("commandBufferCount", &Camera::commandBufferCount)
        .method("AddCommandBuffer", {"evt", "buffer"}, &Camera::addCommandBuffer)
        .method("AddCommandBufferAsync", {"evt", "buffer", "queueType"}, &Camera::addCommandBufferAsync)
        .method("RemoveCommandBuffer", {"evt", "buffer"}, &Camera::removeCommandBuffer)
        .method("RemoveCommandBuffers", {"evt"}, &Camera::removeCommandBuffers)
        .method("RemoveAllCommandBuffers", &Camera::removeAllCommandBuffers)
        .method("GetCommandBuffers", {"evt"}, [](const Camera& c, int evt) { return c.commandBuffers(evt); });
}

// RenderToCubemap has three forms told apart by argument count. The one with an eye takes a cube
// map only, while the two shorter ones accept a cube map or a render texture under one id.
void describeRendering(CameraFacade& b) {
    b.method("Render", &Camera::render)
        .method("RenderDontRestore", &Camera::renderDontRestore)
        .method("RenderWithShader", {"shader", "replacementTag"},
                [](Camera& c, std::shared_ptr<engine::Shader> shader, std::string tag) {
                    c.renderWithShader(std::move(shader), std::move(tag));
                })
        .method("RenderToCubemap", {"cubemap", "faceMask", "stereoEye"},
                [](Camera& c, Cubemap* cubemap, int faceMask, int stereoEye) {
                    // The eye number goes through eyeOf ahead of the cube map test, and its result
                    // is not used: the render below gets only the cube map and the face mask.
                    Camera::eyeOf(stereoEye);
                    // An id that names no cube map arrives here as null, and the call below needs
                    // a reference.
                    if (!cubemap) throw std::invalid_argument("no cube map to render into");
                    return c.renderToCubemap(*cubemap, faceMask);
                })
        // A cube map, else a render texture; anything else renders nothing.
        .method("RenderToCubemap", {"target", "faceMask"},
                [](Camera& c, const ConfusedObject& target, int faceMask) {
                    // exactly() compares the exact class, so an object of a class derived from
                    // Cubemap does not match. An id that names nothing fails both tests and ends
                    // at false instead of an error.
                    if (auto cubemap = target.exactly<Cubemap>()) return c.renderToCubemap(*cubemap, faceMask);
                    if (auto texture = target.exactly<RenderTexture>()) return c.renderToCubemap(*texture, faceMask);
                    return false;
                })
        .method("RenderToCubemap", {"target"}, [](Camera& c, const ConfusedObject& target) {
            // The same choice without a mask: renderToCubemap applies its own default for the
            // faces.
            if (auto cubemap = target.exactly<Cubemap>()) return c.renderToCubemap(*cubemap);
            if (auto texture = target.exactly<RenderTexture>()) return c.renderToCubemap(*texture);
            return false;
        });
}

}  // namespace

// The callbacks are static and shared by all cameras, so each is given its Camera slot here; the
// other three groups work on the one camera a script calls them on.
void describeCameraRendering(CameraFacade& b) {
    describeCallback(b, "onPreCull", Camera::onPreCull);
    describeCallback(b, "onPreRender", Camera::onPreRender);
    describeCallback(b, "onPostRender", Camera::onPostRender);
    describeTargets(b);
    describeCommandBuffers(b);
    describeRendering(b);
}

}  // namespace orn::scriptapi::glue
