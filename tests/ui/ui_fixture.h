#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/screen.h"
#include "ui/ui_atlas.h"
#include "ui/ui_camera.h"
#include "ui/ui_components.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_widget.h"

namespace orn::ui::testing {

// A fresh engine holding a UI tree as games build it: "UI Root" (720 virtual pixels high) with
// an orthographic camera of size 1 carrying the UI camera, and a panel below the root. The
// screen is 1280 x 720, so a virtual pixel is a screen pixel and the root's origin is the
// screen's centre.
class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::instance().reset();
        resetToolkit();
        root = engine::SceneObject::create("UI Root");
        uiRoot = root->addComponent<UIRoot>();
        cameraObject = child(*root, "Camera");
        camera = cameraObject->addComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1;
        camera->nearClipPlane = -10;
        camera->farClipPlane = 10;
        uiCamera = cameraObject->addComponent<UICamera>();
        panelObject = child(*root, "Panel");
        panel = panelObject->addComponent<UIPanel>();
    }
    void TearDown() override {
        engine::Engine::instance().reset();
        resetToolkit();
    }

    // A 256 x 128 atlas "common" holding a 128 x 64 "button" with borders of 20 and 10.
    static std::shared_ptr<UIAtlas> buttonAtlas() {
        auto atlas = std::make_shared<UIAtlas>("common", 256, 128);
        UISpriteData button{"button", 0, 0, 128, 64};
        button.borderLeft = button.borderRight = 20;
        button.borderTop = button.borderBottom = 10;
        EXPECT_TRUE(atlas->addSprite(button));
        return atlas;
    }

    static std::shared_ptr<engine::SceneObject> child(engine::SceneObject& parent, const std::string& name) {
        auto object = engine::SceneObject::create(name);
        object->transform().setParent(&parent.transform(), false);
        return object;
    }
    template <class W>
    std::shared_ptr<W> widget(const std::string& name, engine::SceneObject* parent = nullptr) {
        return child(parent ? *parent : *panelObject, name)->template addComponent<W>();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::instance().step(1.0f / 30);
    }
    // Where a point of the widget's own space lands on the screen.
    glm::vec2 onScreen(const UIWidget& w, glm::vec3 local = {0, 0, 0}) const {
        glm::vec3 p = camera->worldToScreenPoint(w.transform().transformPoint(local));
        return {p.x, p.y};
    }

    std::shared_ptr<engine::SceneObject> root, cameraObject, panelObject;
    std::shared_ptr<UIRoot> uiRoot;
    std::shared_ptr<engine::Camera> camera;
    std::shared_ptr<UICamera> uiCamera;
    std::shared_ptr<UIPanel> panel;
};

}  // namespace orn::ui::testing
