#pragma once

namespace orn::scene {

// Makes the scene components addable by name (ComponentTypes) and their declared fields
// readable from templates (SceneFields). Needs no Lua state: `orn bundle` checks templates
// against it. Calling it again changes nothing.
void registerSceneComponents();

}  // namespace orn::scene
