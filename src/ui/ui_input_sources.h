#pragma once

#include <functional>
#include <string>

#include "engine/input.h"
#include "engine/key_code.h"

namespace orn::ui {

// Where the UI camera reads its keys, axes and touches: the engine's input unless a game
// replaces a source (a script can, through the camera's facade). An empty source reads as
// nothing pressed and no touches.
struct UIInputSources {
    using KeyQuery = std::function<bool(engine::KeyCode)>;
    KeyQuery GetKeyDown = &engine::Input::getKeyDown;
    KeyQuery GetKeyUp = &engine::Input::getKeyUp;
    KeyQuery GetKey = &engine::Input::getKey;
    // No joystick axes headless; the scroll axis is the mouse wheel.
    std::function<float(const std::string&)> GetAxis = [](const std::string& axis) {
        return axis == "Mouse ScrollWheel" ? engine::Input::mouseScrollDelta() : 0.0f;
    };
    std::function<bool()> GetAnyKeyDown = [] {
        for (int k = 1; k < static_cast<int>(engine::KeyCode::Count); ++k)
            if (engine::Input::getKeyDown(static_cast<engine::KeyCode>(k))) return true;
        return false;
    };
    std::function<int()> GetInputTouchCount = [] { return static_cast<int>(engine::Input::touches().size()); };
    std::function<engine::Touch(int)> GetInputTouch = [](int index) {
        return engine::Input::touches().at(static_cast<size_t>(index));
    };

    bool keyDown(engine::KeyCode key) const { return GetKeyDown && GetKeyDown(key); }
    bool keyUp(engine::KeyCode key) const { return GetKeyUp && GetKeyUp(key); }
    int touchCount() const { return GetInputTouchCount ? GetInputTouchCount() : 0; }
};

}  // namespace orn::ui
