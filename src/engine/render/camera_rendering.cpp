// The camera's headless rendering: targets, command buffers, callbacks and clears.

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/cubemap.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time.h"

namespace orn::engine {

namespace {

// One slot shared by the static accessors and RenderScope. It is weak, so being current never
// keeps a camera alive.
std::weak_ptr<Camera>& currentCamera() {
    static std::weak_ptr<Camera> camera;
    return camera;
}

std::shared_ptr<Camera> sharedOf(Camera* camera) { return camera ? camera->sharedAs<Camera>() : nullptr; }

// Runs before commandBuffers_ is indexed, since the array access itself has no bounds check: 23
// passes, 24 and -1 throw.
void checkEvent(int evt) {
    if (evt < 0 || evt >= Camera::kCameraEvents)
        throw std::invalid_argument(fmt::format("a camera event is 0 to {}, not {}", Camera::kCameraEvents - 1, evt));
}

void fire(const Camera::Callback& callback, Camera& camera) {
    if (callback) callback(camera);
}

}  // namespace

Camera* Camera::current() {
    auto camera = currentCamera().lock();
    // A successful lock only proves that somebody still holds the pointer, so the object must also
    // still exist for the engine.
    return Object::exists(camera) ? camera.get() : nullptr;
}

// A null camera assigns an empty pointer, which leaves no camera current.
void Camera::setupCurrent(Camera* camera) { currentCamera() = sharedOf(camera); }

void Camera::resetStatics() {
    onPreCull = onPreRender = onPostRender = nullptr;
    currentCamera().reset();
    widthScaleFactor = heightScaleFactor = 1.0f;
}

std::shared_ptr<RenderTexture> Camera::targetTexture() const {
    return Object::exists(targetTexture_) ? targetTexture_ : nullptr;
}

void Camera::setTargetTexture(std::shared_ptr<RenderTexture> texture) {
    targetTexture_ = std::move(texture);
    // A texture target and buffer targets exclude each other: this setter drops the colour
    // buffers, and setTargetBuffers drops the texture. Passing null here therefore returns the
    // camera to the screen.
    targetColors_.clear();
}

std::shared_ptr<RenderTexture> Camera::activeTexture() const {
    // A cube render in progress wins over the configured target, so callbacks asking during it see
    // the texture being filled. With several colour buffers the first one stands for all.
    if (renderingInto_) return renderingInto_;
    if (!targetColors_.empty()) return targetColors_.front();
    return targetTexture();
}

void Camera::setTargetBuffers(const std::vector<std::shared_ptr<RenderBuffer>>& colorBuffers,
                              const std::shared_ptr<RenderBuffer>& depthBuffer) {
    auto live = [](const std::shared_ptr<RenderBuffer>& b) { return b && Object::exists(b->texture()); };
    if (colorBuffers.empty()) throw std::invalid_argument("target buffers need a colour buffer");
    // Checked before the loop, which reads the depth texture's size for every colour buffer.
    if (!live(depthBuffer) || depthBuffer->kind() != RenderBuffer::Kind::Depth)
        throw std::invalid_argument("the depth target is not the depth buffer of a live render texture");
    // Gathered locally so that a bad buffer throws before any member changes and the old target
    // stays in place. The depth buffer only takes part in the checks; it is not stored.
    std::vector<std::shared_ptr<RenderTexture>> colors;
    for (const auto& buffer : colorBuffers) {
        if (!live(buffer) || buffer->kind() != RenderBuffer::Kind::Color)
            throw std::invalid_argument("a colour target is not the colour buffer of a live render texture");
        const auto& t = buffer->texture();
        if (t->width() != depthBuffer->texture()->width() || t->height() != depthBuffer->texture()->height())
            throw std::invalid_argument(fmt::format("a {} x {} colour buffer does not match the {} x {} depth buffer",
                                                    t->width(), t->height(), depthBuffer->texture()->width(),
                                                    depthBuffer->texture()->height()));
        colors.push_back(t);
    }
    targetTexture_.reset();
    targetColors_ = std::move(colors);
}

void Camera::setReplacementShader(std::shared_ptr<Shader> shader, std::string tag) {
    replacementShader_ = std::move(shader);
    replacementTag_ = std::move(tag);
}

void Camera::resetReplacementShader() {
    replacementShader_.reset();
    replacementTag_.clear();
}

void Camera::addCommandBuffer(int evt, std::shared_ptr<CommandBuffer> buffer) {
    checkEvent(evt);
    if (!buffer) throw std::invalid_argument("no command buffer to add");
    commandBuffers_[evt].push_back(std::move(buffer));
}

void Camera::addCommandBufferAsync(int evt, std::shared_ptr<CommandBuffer> buffer, int queueType) {
    if (queueType < 0 || queueType > 2)
        throw std::invalid_argument(fmt::format("a compute queue type is 0 to 2, not {}", queueType));
    // The queue type is dropped once checked; the event and null checks happen in the call.
    addCommandBuffer(evt, std::move(buffer));
}

void Camera::removeCommandBuffer(int evt, const std::shared_ptr<CommandBuffer>& buffer) {
    checkEvent(evt);
    // Removes every entry equal to buffer, so one added twice at this event goes with a single
    // call. Other events keep theirs.
    std::erase(commandBuffers_[evt], buffer);
}

void Camera::removeCommandBuffers(int evt) {
    checkEvent(evt);
    commandBuffers_[evt].clear();
}

void Camera::removeAllCommandBuffers() {
    for (auto& buffers : commandBuffers_) buffers.clear();
}

// Returns the live list, not a copy, so later additions and removals show through the reference.
const std::vector<std::shared_ptr<CommandBuffer>>& Camera::commandBuffers(int evt) const {
    checkEvent(evt);
    return commandBuffers_[evt];
}

int Camera::commandBufferCount() const {
    std::size_t count = 0;
    for (const auto& buffers : commandBuffers_) count += buffers.size();
    return static_cast<int>(count);
}

bool Camera::clearsColor() const {
    // Without a sky the headless engine shows the background colour where a sky would be.
    return clearFlags == ClearFlags::SolidColor || clearFlags == ClearFlags::Skybox;
}

// Marks the camera rendering and current for one frame, and undoes that however it ends.
class Camera::RenderScope {
public:
    RenderScope(Camera& camera, bool restoreCurrent) : camera_(camera), restore_(restoreCurrent) {
        // Throws before anything is changed. The destructor does not run for a scope that failed
        // to construct, so the outer render keeps its flag and its current camera.
        if (camera.rendering_)
            throw std::logic_error(fmt::format("camera '{}' is rendering already", camera.sceneObject().name()));
        // Remembered so that a callback may render a different camera: when that inner frame ends,
        // the outer camera is current again.
        previous_ = currentCamera();
        camera.rendering_ = true;
        currentCamera() = camera.sharedAs<Camera>();
    }
    ~RenderScope() {
        camera_.rendering_ = false;
        if (restore_) currentCamera() = previous_;
    }
    RenderScope(const RenderScope&) = delete;
    RenderScope& operator=(const RenderScope&) = delete;

private:
    Camera& camera_;
    bool restore_;
    std::weak_ptr<Camera> previous_;
};

// Runs one frame inside a RenderScope, then records what velocity() and
// previousViewProjectionMatrix() report. clear receives the background colour and decides which
// pixels it goes to; an empty clear is skipped. If a callback throws, the scope is undone and the
// render is neither counted nor recorded.
void Camera::renderFrame(const std::function<void(glm::vec4)>& clear, bool restoreCurrent) {
    {
        RenderScope scope(*this, restoreCurrent);
        fire(onPreCull, *this);
        fire(onPreRender, *this);
        // Walks the events by ascending number, all of them between onPreRender and the clear.
        for (const auto& buffers : commandBuffers_) {
            // A copy: a buffer's run may not change the list being walked.
            for (const auto& buffer : std::vector(buffers)) buffer->execute();
        }
        if (clearsColor() && clear) clear(backgroundColor);
        fire(onPostRender, *this);
    }
    ++renders_;
    // Read after onPostRender, so a move made by a callback counts towards this render.
    glm::vec3 position = transform().position();
    double now = Time::time();
    // Going from x = 0 at 1 s to x = 3 at 1.5 s gives 6 units a second. A second render at the
    // same time, such as the next cube face, would divide by zero, so it keeps the earlier
    // velocity.
    if (lastRenderPlace_ && now > lastRenderPlace_->second)
        velocity_ = (position - lastRenderPlace_->first) / static_cast<float>(now - lastRenderPlace_->second);
    else if (!lastRenderPlace_)
        velocity_ = glm::vec3(0.0f);
    lastRenderPlace_ = {position, now};
    lastViewProjection_ = nonJitteredProjectionMatrix() * worldToCameraMatrix();
}

void Camera::render() {
    // Copied before the frame starts, so a callback that changes the target affects the next
    // render and the textures stay alive through this one. For the screen the list is empty and
    // nothing is cleared.
    std::vector<std::shared_ptr<RenderTexture>> targets = targetColors_;
    if (targets.empty() && targetTexture()) targets.push_back(targetTexture());
    renderFrame(
        [&](glm::vec4 color) {
            for (const auto& t : targets) t->clear(color);
        },
        true);
}

void Camera::renderDontRestore() {
    render();
    // render() has just put the earlier camera back, so this one is made current again. If
    // render() throws, the earlier camera stays.
    currentCamera() = sharedAs<Camera>();
}

void Camera::renderWithShader(std::shared_ptr<Shader> shader, std::string tag) {
    // Kept because the replacement set by setReplacementShader has to outlast this render. It is
    // put back on both paths, including when render() refuses because the camera is already
    // rendering.
    auto keptShader = replacementShader_;
    auto keptTag = replacementTag_;
    setReplacementShader(std::move(shader), std::move(tag));
    try {
        render();
    } catch (...) {
        setReplacementShader(std::move(keptShader), std::move(keptTag));
        throw;
    }
    setReplacementShader(std::move(keptShader), std::move(keptTag));
}

bool Camera::renderToCubemap(Cubemap& cubemap, int faceMask) {
    // Each chosen face is a whole frame with its own callbacks, command buffers and render count.
    // A mask of 0x05 renders faces 0 and 2; bits past the last face are ignored.
    for (int face = 0; face < Cubemap::kFaces; ++face)
        if (faceMask & (1 << face)) renderFrame([&](glm::vec4 color) { cubemap.clear(color, 1 << face); }, true);
    return true;
}

bool Camera::renderToCubemap(RenderTexture& texture, int faceMask) {
    if (!texture.isCube()) return false;
    // Makes activeTexture() report this texture during the frames. It has to be reset on the
    // throwing path too, or the camera would go on reporting it afterwards.
    renderingInto_ = texture.sharedAs<RenderTexture>();
    try {
        for (int face = 0; face < texture.faceCount(); ++face)
            if (faceMask & (1 << face)) renderFrame([&](glm::vec4 color) { texture.clear(color, 1 << face); }, true);
    } catch (...) {
        renderingInto_.reset();
        throw;
    }
    renderingInto_.reset();
    return true;
}

}  // namespace orn::engine
