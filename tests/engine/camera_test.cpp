// The camera's maths (oblique projection, rays, frustum corners, the physical lens, matrices
// that hold until reset) and its headless rendering.

#include "engine/render/camera.h"

#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/command_buffer.h"
#include "engine/render/cubemap.h"
#include "engine/render/physical_camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "engine_fixture.h"

namespace orn::engine {
namespace {

using ::testing::ElementsAre;

constexpr float kTolerance = 1e-4f;

// The tolerance is absolute and applies to each component; the axis name in the message shows
// which one failed.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// glm stores columns first, so a failure message reads column, then row.
void expectNear(const glm::mat4& actual, const glm::mat4& expected) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], kTolerance) << c << "," << r;
}

class CameraTest : public testing::EngineTest {
protected:
    std::shared_ptr<Camera> newCamera(glm::vec3 position = glm::vec3(0.0f)) {
        auto camera = SceneObject::create("cam")->addComponent<Camera>();
        camera->transform().setPosition(position);
        return camera;
    }
};

TEST_F(CameraTest, ObliqueMatrixPutsTheClipPlaneOnTheNearPlane) {
    auto camera = newCamera();
    // Camera space looks along -z; the camera lies on the negative side of each plane.
    const glm::vec4 planes[] = {{0, 0, -1, -5}, {0, 0.3f, -1, -4}, {-0.2f, 0.1f, -1, -2}};
    for (const glm::vec4& plane : planes) {
        glm::mat4 m = camera->calculateObliqueMatrix(plane);
        for (float x : {-1.0f, 0.5f})
            for (float y : {-0.5f, 1.0f}) {
                // Solves the plane equation for z at the given x and y. For the first plane, (0,
                // 0, -1, -5), this gives -(-5) / -1 = -5, five units in front of the camera.
                float z = -(plane.x * x + plane.y * y + plane.w) / plane.z;
                glm::vec4 clip = m * glm::vec4(x, y, z, 1.0f);
                // Clip depth runs from -1 at the near plane to 1 at the far one, so -1 after the
                // division by w means the point lies exactly on the near plane.
                EXPECT_NEAR(clip.z / clip.w, -1.0f, kTolerance) << "a point on the plane is at the near plane";
            }
        glm::mat4 p = camera->projectionMatrix();
        for (int c = 0; c < 4; ++c)
            for (int r : {0, 1, 3}) EXPECT_EQ(m[c][r], p[c][r]) << "only the depth row changes";
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPointThroughTheViewport) {
    auto camera = newCamera({1, 2, 3});
    Ray centre = camera->viewportPointToRay({0.5f, 0.5f, 0});
    // World space looks along +z, unlike camera space, so the origin lies in front of the camera
    // by the near distance.
    expectNear(centre.origin, {1, 2, 3 + camera->nearClipPlane});
    expectNear(centre.direction, {0, 0, 1});

    Ray top = camera->viewportPointToRay({0.5f, 1.0f, 0});
    // The default vertical field of view is 60 degrees, so the ray through the top middle rises by
    // half of it, 30 degrees.
    EXPECT_NEAR(top.direction.y / top.direction.z, std::tan(glm::radians(30.0f)), kTolerance);
    EXPECT_NEAR(glm::length(top.direction), 1.0f, kTolerance);
    // The world point at any depth lies on the ray.
    glm::vec3 far = camera->viewportToWorldPoint({0.2f, 0.9f, 40});
    Ray through = camera->viewportPointToRay({0.2f, 0.9f, 0});
    expectNear(glm::normalize(far - through.origin), through.direction);

    // Pixel (640, 720) of the 1280 by 720 screen is viewport point (0.5, 1), the same as the top
    // ray above.
    Ray screen = camera->screenPointToRay({640, 720, 0});
    expectNear(screen.direction, top.direction);

    // Orthographic rays are parallel: moving across the viewport shifts the origin, not the
    // direction. At the right edge the shift is half the view width, orthographicSize times the
    // aspect.
    camera->orthographic = true;
    Ray side = camera->viewportPointToRay({1.0f, 0.5f, 0});
    expectNear(side.direction, {0, 0, 1});
    expectNear(side.origin, {1 + camera->orthographicSize * camera->aspect(), 2, 3 + camera->nearClipPlane});
}

TEST_F(CameraTest, FrustumCornersAtADistanceInLocalSpace) {
    auto camera = newCamera({5, 0, 0});
    // At distance 10 the half height is 10 * tan(30°), about 5.77, and the 16:9 aspect widens that
    // to about 10.26.
    float half = 10 * std::tan(glm::radians(30.0f)), wide = half * 1280.0f / 720.0f;
    auto corners = camera->calculateFrustumCorners({0, 0, 1, 1}, 10, Camera::Eye::Mono);
    // Corners run bottom left, top left, top right, bottom right. They are local with +z forward,
    // so the camera's position at x = 5 does not show in them.
    expectNear(corners[0], {-wide, -half, 10});
    expectNear(corners[1], {-wide, half, 10});
    expectNear(corners[2], {wide, half, 10});
    expectNear(corners[3], {wide, -half, 10});
    // The rectangle is x, y, width, height in viewport units. This one is the upper right quarter,
    // so its first corner falls on the camera's axis.
    auto part = camera->calculateFrustumCorners({0.5f, 0.5f, 0.5f, 0.5f}, 10, Camera::Eye::Mono);
    expectNear(part[0], {0, 0, 10});
    expectNear(part[2], {wide, half, 10});
}

TEST_F(CameraTest, PhysicalLensMaths) {
    namespace lens = physical_camera;
    // The angle is 2 * atan(24 / (2 * 50)), about 26.99 degrees.
    EXPECT_NEAR(lens::focalLengthToFov(50, 24), 26.9915f, 1e-3f);
    EXPECT_NEAR(lens::fovToFocalLength(lens::focalLengthToFov(35, 24), 24), 35.0f, 1e-3f);
    // A focal length of 0 and an angle of 180 degrees have no finite counterpart, so both are
    // refused.
    EXPECT_THROW(lens::focalLengthToFov(0, 24), std::invalid_argument);
    EXPECT_THROW(lens::fovToFocalLength(180, 24), std::invalid_argument);

    // Vertical fit keeps the sensor's height and takes the width from the viewport's aspect, which
    // makes it an ordinary perspective of aspect 2.
    glm::mat4 vertical = lens::projectionMatrix(50, {36, 24}, {0, 0}, 0.3f, 100, {GateFitMode::Vertical, 2.0f});
    expectNear(vertical, glm::perspective(glm::radians(lens::focalLengthToFov(50, 24)), 2.0f, 0.3f, 100.0f));
    // A 1.5 sensor on a 2.0 viewport: Fill keeps the width (crops the height), Overscan the height.
    struct Case {
        GateFitMode mode;
        float filmWidth, filmHeight;
    };
    // The film size in each case is the part that ends up in view: 36 / 2.0 = 18 high when the
    // width is kept, 24 * 2.0 = 48 wide when the height is kept. None ignores the viewport and
    // uses the sensor as it is.
    for (Case c : {Case{GateFitMode::Fill, 36, 18}, Case{GateFitMode::Overscan, 48, 24},
                   Case{GateFitMode::Horizontal, 36, 18}, Case{GateFitMode::None, 36, 24}}) {
        glm::mat4 m = lens::projectionMatrix(50, {36, 24}, {0, 0}, 0.3f, 100, {c.mode, 2.0f});
        // The scale is twice the focal length over the film size, hence 100: 100 / 36 is about
        // 2.78 across, and 100 / 18 about 5.56 up for Fill.
        EXPECT_NEAR(m[0][0], 100 / c.filmWidth, kTolerance) << static_cast<int>(c.mode);
        EXPECT_NEAR(m[1][1], 100 / c.filmHeight, kTolerance) << static_cast<int>(c.mode);
    }
    // Half a sensor of shift puts the lens axis on the left edge.
    glm::mat4 shifted = lens::projectionMatrix(50, {36, 24}, {0.5f, 0}, 0.3f, 100, {GateFitMode::Vertical, 1.5f});
    glm::vec4 axis = shifted * glm::vec4(0, 0, -10, 1);
    EXPECT_NEAR(axis.x / axis.w, -1.0f, kTolerance);
    // A near plane of 5 behind a far plane of 1 is refused.
    EXPECT_THROW(lens::projectionMatrix(50, {36, 24}, {0, 0}, 5, 1, {}), std::invalid_argument);

    auto camera = newCamera();
    // Setting the focal length updates the field of view at once, even before the physical
    // properties are switched on.
    camera->setFocalLength(50);
    EXPECT_NEAR(camera->fieldOfView, lens::focalLengthToFov(50, 24), 1e-3f);
    camera->usePhysicalProperties = true;
    camera->lensShift = {0.5f, 0};
    glm::vec4 onAxis = camera->projectionMatrix() * glm::vec4(0, 0, -10, 1);
    EXPECT_NEAR(onAxis.x / onAxis.w, -1.0f, 1e-3f) << "the camera's projection follows its lens";
}

TEST_F(CameraTest, SetMatricesHoldUntilResetAndAspectFollowsTheTarget) {
    auto camera = newCamera();
    glm::mat4 computed = camera->projectionMatrix();
    glm::mat4 fixed = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    camera->setProjectionMatrix(fixed);
    // While a matrix is set, changing the field of view has no visible effect, but the new value
    // is kept and used after the reset.
    camera->fieldOfView = 90;
    expectNear(camera->projectionMatrix(), fixed);
    camera->resetProjectionMatrix();
    EXPECT_NE(camera->projectionMatrix(), computed) << "computed again from the new field of view";
    // Back at the default of 60, the computed matrix must match the one saved at the start.
    camera->fieldOfView = 60;
    expectNear(camera->projectionMatrix(), computed);

    glm::mat4 view = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -7));
    camera->setWorldToCameraMatrix(view);
    // The move is hidden by the set view matrix until that is reset; then the camera stands at (3,
    // 3, 3).
    camera->transform().setPosition({3, 3, 3});
    expectNear(camera->worldToCameraMatrix(), view);
    expectNear(camera->cullingMatrix(), camera->projectionMatrix() * view);
    camera->resetWorldToCameraMatrix();
    // The point is straight ahead, so it maps to the middle of the viewport, and z is its
    // distance, 13 - 3 = 10.
    expectNear(camera->worldToViewportPoint({3, 3, 13}), {0.5f, 0.5f, 10});

    // With no target texture the aspect is that of the screen; with one it follows the texture,
    // 200 / 100 = 2.
    EXPECT_NEAR(camera->aspect(), 1280.0f / 720.0f, kTolerance);
    auto texture = RenderTexture::create(200, 100, 24);
    camera->setTargetTexture(texture);
    EXPECT_NEAR(camera->aspect(), 2.0f, kTolerance);
    EXPECT_EQ(camera->pixelWidth(), 200);
    // An aspect set by hand wins over the target's until resetAspect.
    camera->setAspect(0.5f);
    EXPECT_EQ(camera->aspect(), 0.5f);
    EXPECT_THROW(camera->setAspect(0), std::invalid_argument);
    camera->resetAspect();
    EXPECT_NEAR(camera->aspect(), 2.0f, kTolerance);

    camera->setStereoViewMatrix(Camera::Eye::Left, view);
    camera->setNonJitteredProjectionMatrix(fixed);
    camera->nearClipPlane = 2;
    // Reset drops the stereo and non-jittered matrices set above and returns the near plane to its
    // default of 0.3.
    camera->reset();
    EXPECT_EQ(camera->nearClipPlane, 0.3f);
    expectNear(camera->nonJitteredProjectionMatrix(), camera->projectionMatrix());
    EXPECT_TRUE(camera->areVRStereoViewMatricesWithinSingleCullTolerance());
    EXPECT_EQ(camera->targetTexture(), texture) << "reset keeps the target";
}

TEST_F(CameraTest, RenderRunsCallbacksBuffersAndClearsTheTarget) {
    auto camera = newCamera();
    std::vector<std::string> journal;
    // The callbacks belong to the class, not to one camera, so they receive the camera being
    // rendered. It is already the current one when culling begins.
    Camera::onPreCull = [&](Camera& c) {
        journal.push_back("cull current=" + std::to_string(Camera::current() == &c));
    };
    Camera::onPreRender = [&](Camera&) { journal.push_back("pre"); };
    Camera::onPostRender = [&](Camera&) { journal.push_back("post"); };
    auto buffer = std::make_shared<CommandBuffer>("b");
    camera->addCommandBuffer(3, buffer);
    // The same buffer hangs on two events, so a single render executes it twice.
    camera->addCommandBuffer(20, buffer);
    auto texture = RenderTexture::create(2, 2, 0);
    camera->setTargetTexture(texture);
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {1, 0, 0, 1};

    camera->render();
    EXPECT_THAT(journal, ElementsAre("cull current=1", "pre", "post"));
    EXPECT_EQ(buffer->executionCount(), 2);
    EXPECT_EQ(texture->getPixel(1, 1), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Camera::current(), nullptr) << "render restores the current camera";
    camera->renderDontRestore();
    // This variant leaves the camera current after it returns, unlike render.
    EXPECT_EQ(Camera::current(), camera.get());

    camera->clearFlags = Camera::ClearFlags::Depth;
    // The background is now blue, so a pixel that is still red shows that the colour was not
    // cleared.
    camera->backgroundColor = {0, 0, 1, 1};
    camera->render();
    EXPECT_EQ(texture->getPixel(0, 0), glm::vec4(1, 0, 0, 1)) << "a depth clear keeps the colour";

    // Rendering a camera from within its own render is refused, and the exception passes out
    // through the outer call.
    Camera::onPreRender = [&](Camera& c) { c.render(); };
    EXPECT_THROW(camera->render(), std::logic_error);
    Camera::onPreRender = nullptr;
    camera->render();  // not left marked rendering
    // The four are the first render, renderDontRestore, the depth clear and the last one; the
    // render that threw does not count.
    EXPECT_EQ(camera->renderCount(), 4);
}

TEST_F(CameraTest, CubemapRendersClearOnlyTheMaskedFaces) {
    auto camera = newCamera();
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0, 1, 0, 1};
    auto cubemap = Cubemap::create(4);
    // Bit n of the mask selects face n, so 0b000101 renders faces 0 and 2 and leaves face 1 at
    // zero.
    EXPECT_TRUE(camera->renderToCubemap(*cubemap, 0b000101));
    EXPECT_EQ(camera->renderCount(), 2) << "one render per face";
    EXPECT_EQ(cubemap->getPixel(0, 3, 3), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(cubemap->getPixel(1, 3, 3), glm::vec4(0));
    EXPECT_EQ(cubemap->getPixel(2, 0, 0), glm::vec4(0, 1, 0, 1));

    auto flat = RenderTexture::create(4, 4, 24);
    // A texture that is not set up as a cube gives false without rendering, so the count below
    // stays at 2.
    EXPECT_FALSE(camera->renderToCubemap(*flat));
    EXPECT_EQ(camera->renderCount(), 2);
    flat->setDimension(4);
    // Bit 5 alone selects the last face; the third argument of getPixel is the face.
    EXPECT_TRUE(camera->renderToCubemap(*flat, 0b100000));
    EXPECT_EQ(flat->getPixel(0, 0, 5), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(flat->getPixel(0, 0, 4), glm::vec4(0));
    // The dimension that made the square texture work as a cube is refused for one of 4 by 2.
    EXPECT_THROW(RenderTexture::create(4, 2, 24)->setDimension(4), std::invalid_argument);
}

TEST_F(CameraTest, TargetBuffersMustBeColourAndDepthOfOneSize) {
    auto camera = newCamera();
    auto a = RenderTexture::create(8, 8, 24), b = RenderTexture::create(8, 8, 24), small = RenderTexture::create(4, 4);
    // The colour buffers may come from different textures as long as their sizes match that of the
    // depth buffer.
    camera->setTargetBuffers({a->colorBuffer(), b->colorBuffer()}, a->depthBuffer());
    EXPECT_EQ(camera->pixelWidth(), 8);
    EXPECT_EQ(camera->activeTexture(), a);
    // Each of the three calls breaks one rule: a different size, a depth buffer in a colour slot,
    // a colour buffer in the depth slot.
    EXPECT_THROW(camera->setTargetBuffers({small->colorBuffer()}, a->depthBuffer()), std::invalid_argument);
    EXPECT_THROW(camera->setTargetBuffers({a->depthBuffer()}, a->depthBuffer()), std::invalid_argument);
    EXPECT_THROW(camera->setTargetBuffers({a->colorBuffer()}, a->colorBuffer()), std::invalid_argument);
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {1, 1, 1, 1};
    camera->render();
    EXPECT_EQ(b->getPixel(7, 7), glm::vec4(1)) << "every colour buffer is cleared";
}

TEST_F(CameraTest, VelocityAndPreviousViewProjectionComeFromTheLastRenders) {
    auto camera = newCamera();
    glm::mat4 before = camera->projectionMatrix() * camera->worldToCameraMatrix();
    camera->render();
    // The first render has no earlier position to compare with, so the velocity is zero.
    EXPECT_EQ(camera->velocity(), glm::vec3(0.0f));
    engine.step(0.5f);
    camera->transform().setPosition({1, 0, 2});
    camera->render();
    // The camera moved by (1, 0, 2) between two renders half a second apart, which gives (2, 0, 4)
    // per second.
    expectNear(camera->velocity(), {2, 0, 4});
    // Once a render has finished, the "previous" matrix is the one that render used, ready for the
    // next frame.
    expectNear(camera->previousViewProjectionMatrix(), camera->projectionMatrix() * camera->worldToCameraMatrix());
    EXPECT_NE(camera->previousViewProjectionMatrix(), before);
}

TEST_F(CameraTest, CopiesKeepTheSettingsSetMatricesAndTarget) {
    auto camera = newCamera({1, 2, 3});
    camera->fieldOfView = 25;
    camera->setProjectionMatrix(glm::mat4(2.0f));
    camera->setTargetTexture(RenderTexture::create(8, 8));
    camera->addCommandBuffer(0, std::make_shared<CommandBuffer>());
    camera->sceneObject().setLayer(4);

    // instantiate returns the base Object type, so the copy is cast back to reach its components.
    auto object = std::dynamic_pointer_cast<SceneObject>(instantiate(camera->sceneObjectPtr()));
    ASSERT_NE(object, nullptr);
    auto* clone = dynamic_cast<Camera*>(object->getComponent("Camera").get());
    ASSERT_NE(clone, nullptr) << "an instantiated object keeps its camera";
    EXPECT_EQ(clone->fieldOfView, 25);
    EXPECT_EQ(clone->projectionMatrix(), glm::mat4(2.0f));
    EXPECT_EQ(clone->targetTexture(), camera->targetTexture());
    // Settings, the set projection and the target carry over, but the command buffer added above
    // does not.
    EXPECT_EQ(clone->commandBufferCount(), 0);

    auto other = newCamera();
    // copyFrom reaches beyond the camera component: it also takes over the position and the scene
    // object's layer.
    other->copyFrom(*camera);
    EXPECT_EQ(other->fieldOfView, 25);
    expectNear(other->transform().position(), {1, 2, 3});
    EXPECT_EQ(other->sceneObject().layer(), 4);
}

}  // namespace
}  // namespace orn::engine
