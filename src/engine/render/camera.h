#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gate_fit.h"
#include "engine/render/ray.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace orn::engine {

class CommandBuffer;
class Cubemap;
class RenderBuffer;
class RenderTexture;
class Shader;

// The settings of a camera that Reset restores and CopyFrom copies; every member starts at
// the engine's default.
struct CameraSettings {
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    int cullingMask = -1;
    int eventMask = -1;
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    // The viewport as x, y, width, height in 0..1 of the target.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    // -1 the project's path, 0 vertex lit, 1 forward, 2 deferred lighting, 3 deferred shading.
    int renderingPath = -1;
    bool allowHDR = true;
    bool allowMSAA = true;
    bool allowDynamicResolution = false;
    bool forceIntoRenderTexture = false;
    // 0 default, 1 front to back, 2 no distance sort.
    int opaqueSortMode = 0;
    // 0 default, 1 perspective, 2 orthographic, 3 along transparencySortAxis.
    int transparencySortMode = 0;
    glm::vec3 transparencySortAxis{0.0f, 0.0f, 1.0f};
    bool layerCullSpherical = false;
    // 1 game, 2 scene view, 4 preview, 8 VR, 16 reflection.
    int cameraType = 1;
    // Per layer; 0 culls at the far plane.
    std::array<float, 32> layerCullDistances{};
    bool useOcclusionCulling = true;
    // Bits: 1 depth, 2 depth and normals, 4 motion vectors.
    int depthTextureMode = 0;
    bool clearStencilAfterLightingPass = false;
    bool useJitteredProjectionMatrixForTransparentRendering = true;

    bool usePhysicalProperties = false;
    glm::vec2 sensorSize{36.0f, 24.0f};
    glm::vec2 lensShift{0.0f, 0.0f};
    GateFitMode gateFit = GateFitMode::Horizontal;

    int targetDisplay = 0;
    float stereoSeparation = 0.022f;
    float stereoConvergence = 10.0f;
    // 0 none, 1 left, 2 right, 3 both.
    int stereoTargetEye = 3;
};

// A view into the scene: projection, viewport, the point conversions between world,
// viewport (0..1) and screen (pixels) space, and headless rendering. The view looks along
// the transform's +z. Without a target texture the camera shows on the screen. Rendering draws nothing: it runs the
// callbacks and command buffers of a frame and clears the target to the background colour.
class Camera : public Behaviour, public CameraSettings {
public:
    // Eyes of a stereo pair; Mono is the camera's own view.
    enum class Eye { Left = 0, Right = 1, Mono = 2 };
    static constexpr int kCameraEvents = 24;
    using Callback = std::function<void(Camera&)>;

    std::string_view typeName() const override { return "Camera"; }
    bool isKindOf(std::string_view type) const override { return type == "Camera" || Behaviour::isKindOf(type); }

    // Dynamic resolution: the share of the pixels that cameras allowing it render.
    static inline float widthScaleFactor = 1.0f;
    static inline float heightScaleFactor = 1.0f;
    // Run around every render of every camera, with that camera.
    static inline Callback onPreCull, onPreRender, onPostRender;

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were added.
    static std::vector<Camera*> allCameras();
    // The camera rendering now (or made current by setupCurrent), or nullptr.
    static Camera* current();
    static void setupCurrent(Camera* camera);
    // Picks the eye of a script's number (0 left, 1 right, 2 mono); throws
    // std::invalid_argument for another.
    static Eye eyeOf(int eye);

    // Back to the default settings: projection, viewport, aspect and matrices computed
    // again. The target, command buffers and replacement shader stay.
    void reset();
    // This camera's settings, target texture and set matrices become other's; its transform
    // and layer follow other's too.
    void copyFrom(const Camera& other);
    // An instantiated camera keeps the settings, set matrices and target (not the buffers).
    std::shared_ptr<Object> copy() const override;

    // The set aspect, or the viewport's when none was set.
    float aspect() const;
    // Throws std::invalid_argument for an aspect that is not positive.
    void setAspect(float aspect);
    void resetAspect() { aspect_.reset(); }
    // The viewport in pixels of the target (the target texture or the screen).
    glm::vec4 pixelRect() const;
    void setPixelRect(const glm::vec4& pixels);
    int pixelWidth() const { return static_cast<int>(pixelRect().z); }
    int pixelHeight() const { return static_cast<int>(pixelRect().w); }
    int scaledPixelWidth() const;
    int scaledPixelHeight() const;
    int actualRenderingPath() const { return renderingPath < 0 ? 1 : renderingPath; }

    // Checked setters for the settings with a fixed set of values.
    void setRenderingPath(int path);
    void setOpaqueSortMode(int mode);
    void setTransparencySortMode(int mode);
    void resetTransparencySortSettings();
    void setCameraType(int type);
    void setLayerCullDistances(const std::vector<float>& distances);
    void setDepthTextureMode(int mode);
    void setTargetDisplay(int display);
    void setStereoTargetEye(int eye);
    void setClearFlags(int flags);

    // The focal length of the field of view over the sensor height, and back.
    float focalLength() const;
    void setFocalLength(float focalLength);

    // A set matrix holds until its reset; until then the computed one.
    glm::mat4 projectionMatrix() const;
    void setProjectionMatrix(const glm::mat4& m) { projection_ = m; }
    void resetProjectionMatrix();
    glm::mat4 nonJitteredProjectionMatrix() const { return nonJittered_.value_or(projectionMatrix()); }
    void setNonJitteredProjectionMatrix(const glm::mat4& m) { nonJittered_ = m; }
    // World to camera space; camera space looks along -z, as renderers expect.
    glm::mat4 worldToCameraMatrix() const;
    void setWorldToCameraMatrix(const glm::mat4& m) { worldToCamera_ = m; }
    void resetWorldToCameraMatrix() { worldToCamera_.reset(); }
    glm::mat4 cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }
    glm::mat4 cullingMatrix() const { return culling_.value_or(projectionMatrix() * worldToCameraMatrix()); }
    void setCullingMatrix(const glm::mat4& m) { culling_ = m; }
    void resetCullingMatrix() { culling_.reset(); }
    // The view-projection of the last render (the current one before any).
    glm::mat4 previousViewProjectionMatrix() const;
    // World units a second that the camera moved between its last two renders.
    glm::vec3 velocity() const { return velocity_; }
    // The projection whose near plane is clipPlane (in camera space, facing the camera).
    glm::mat4 calculateObliqueMatrix(const glm::vec4& clipPlane) const;

    // Stereo: each eye sits stereoSeparation / 2 beside the camera. Headless there is no
    // stereo device, so stereoEnabled is false and the active eye is Mono.
    bool stereoEnabled() const { return false; }
    Eye stereoActiveEye() const { return Eye::Mono; }
    glm::mat4 stereoViewMatrix(Eye eye) const;
    void setStereoViewMatrix(Eye eye, const glm::mat4& m);
    void resetStereoViewMatrices();
    glm::mat4 stereoProjectionMatrix(Eye eye) const;
    void setStereoProjectionMatrix(Eye eye, const glm::mat4& m);
    void resetStereoProjectionMatrices();
    glm::mat4 stereoNonJitteredProjectionMatrix(Eye eye) const;
    void copyStereoDeviceProjectionMatrixToNonJittered(Eye eye);
    // Whether one cull covers both eyes: their views differ by no more than a translation.
    bool areVRStereoViewMatricesWithinSingleCullTolerance() const;

    // Viewport points are (x, y) in 0..1 with z the distance in front of the camera; an
    // eye other than Mono uses that eye's view and projection.
    glm::vec3 worldToViewportPoint(const glm::vec3& position, Eye eye = Eye::Mono) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& position, Eye eye = Eye::Mono) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& position, Eye eye = Eye::Mono) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& position, Eye eye = Eye::Mono) const;
    glm::vec3 screenToViewportPoint(const glm::vec3& position) const;
    glm::vec3 viewportToScreenPoint(const glm::vec3& position) const;
    // From the near plane through the point, direction of length 1.
    Ray viewportPointToRay(const glm::vec3& position, Eye eye = Eye::Mono) const;
    Ray screenPointToRay(const glm::vec3& position, Eye eye = Eye::Mono) const;
    // The corners of the viewport part (x, y, width, height in 0..1) at distance z, in the
    // camera's local space (+z ahead): bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> calculateFrustumCorners(const glm::vec4& viewport, float z, Eye eye) const;

    // The scene the camera renders; the invalid scene renders the loaded ones.
    const Scene& scene() const { return scene_; }
    void setScene(Scene scene) { scene_ = std::move(scene); }

    // The render texture the camera renders into, or nullptr for the screen.
    std::shared_ptr<RenderTexture> targetTexture() const;
    void setTargetTexture(std::shared_ptr<RenderTexture> texture);
    // The texture being rendered into now, else the target texture.
    std::shared_ptr<RenderTexture> activeTexture() const;
    // Colour buffers (one or several) and a depth buffer of render textures of one size
    // become the target; throws std::invalid_argument otherwise.
    void setTargetBuffers(const std::vector<std::shared_ptr<RenderBuffer>>& colorBuffers,
                          const std::shared_ptr<RenderBuffer>& depthBuffer);

    // Renders with shader (and the objects whose tag value matches, when tag is not empty).
    void setReplacementShader(std::shared_ptr<Shader> shader, std::string tag);
    void resetReplacementShader();
    const std::shared_ptr<Shader>& replacementShader() const { return replacementShader_; }
    const std::string& replacementTag() const { return replacementTag_; }

    // Command buffers run at camera event evt (0..kCameraEvents-1), in the order added.
    // Throws std::invalid_argument for an event out of range or no buffer.
    void addCommandBuffer(int evt, std::shared_ptr<CommandBuffer> buffer);
    // Headless there is no compute queue: the buffer runs with the others; queueType is
    // checked (0 default, 1 background, 2 urgent).
    void addCommandBufferAsync(int evt, std::shared_ptr<CommandBuffer> buffer, int queueType);
    void removeCommandBuffer(int evt, const std::shared_ptr<CommandBuffer>& buffer);
    void removeCommandBuffers(int evt);
    void removeAllCommandBuffers();
    const std::vector<std::shared_ptr<CommandBuffer>>& commandBuffers(int evt) const;
    int commandBufferCount() const;

    // One frame of the camera: onPreCull, onPreRender, its command buffers, the clear of the
    // target, onPostRender, with the camera current throughout. Throws std::logic_error
    // when the camera is rendering already (a callback asked again).
    void render();
    // The same with shader replacing the objects' shaders for this render.
    void renderWithShader(std::shared_ptr<Shader> shader, std::string tag);
    // The same, leaving the camera current afterwards.
    void renderDontRestore();
    // One render per face in faceMask, each clearing that face. A render texture must be a
    // cube; false renders nothing.
    bool renderToCubemap(Cubemap& cubemap, int faceMask = 0x3f);
    bool renderToCubemap(RenderTexture& texture, int faceMask = 0x3f);
    int64_t renderCount() const { return renders_; }

private:
    friend class Engine;
    // The callbacks, the current camera and the scale factors back to none and 1.
    static void resetStatics();
    class RenderScope;
    void copyViewFrom(const Camera& other);
    glm::vec2 targetSize() const;
    glm::mat4 computedProjectionMatrix() const;
    glm::mat4 viewOf(Eye eye) const;
    glm::mat4 projectionOf(Eye eye) const;
    // The point at view-space distance z on the line through viewport point (x, y).
    glm::vec3 viewPointAt(float x, float y, float z, Eye eye) const;
    static std::size_t eyeIndex(Eye eye);
    void renderFrame(const std::function<void(glm::vec4)>& clear, bool restoreCurrent);
    bool clearsColor() const;

    std::optional<float> aspect_;
    std::optional<glm::mat4> projection_, nonJittered_, worldToCamera_, culling_;
    std::array<std::optional<glm::mat4>, 2> stereoView_, stereoProjection_, stereoNonJittered_;
    Scene scene_;
    std::shared_ptr<RenderTexture> targetTexture_;
    std::vector<std::shared_ptr<RenderTexture>> targetColors_;
    std::shared_ptr<RenderTexture> renderingInto_;
    std::shared_ptr<Shader> replacementShader_;
    std::string replacementTag_;
    std::array<std::vector<std::shared_ptr<CommandBuffer>>, kCameraEvents> commandBuffers_;
    bool rendering_ = false;
    int64_t renders_ = 0;
    std::optional<glm::mat4> lastViewProjection_;
    std::optional<std::pair<glm::vec3, double>> lastRenderPlace_;
    glm::vec3 velocity_{0.0f};
};

}  // namespace orn::engine
