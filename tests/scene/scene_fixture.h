#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/delegate.h"
#include "engine/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace orn::scene {

// A fresh engine per test, frames of a fixed length, and scene objects placed in one call.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override { engine.reset(); }
    void TearDown() override { engine.reset(); }

    void frames(int count, float seconds = 1.0f / 30) {
        for (int i = 0; i < count; ++i) engine.step(seconds);
    }
    static std::shared_ptr<engine::SceneObject> objectAt(const std::string& name, glm::vec3 position,
                                                         engine::Transform* parent = nullptr) {
        auto object = engine::SceneObject::create(name);
        if (parent) object->transform().setParent(parent);
        object->transform().setPosition(position);
        return object;
    }
    // A delegate over a host function, as the binding layer makes from a script function.
    static std::shared_ptr<OrnDelegate> delegateOf(std::function<void(const Values&)> body) {
        return std::make_shared<OrnDelegate>(
            Values{Value(std::make_shared<OrnHostCall>([body](const Values& p) -> CallResult {
                body(p);
                return Values{};
            }))});
    }

    engine::Engine& engine = engine::Engine::instance();
};

}  // namespace orn::scene
