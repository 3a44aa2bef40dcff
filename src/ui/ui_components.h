#pragma once

namespace orn::ui {

// Makes the toolkit's components addable by name (SceneObject::addComponent("UILabel")).
void registerComponentTypes();

// Forgets the toolkit's class-wide state (hooks, fixed texts, the safe size, touches): for a
// fresh game in the same process.
void resetToolkit();

}  // namespace orn::ui
