#pragma once
// Registers the engine's audio in the module "Engine": AudioClip, AudioSource and the headless Microphone.

struct lua_State;

namespace orn::engine {
void registerAudioClasses(lua_State* L);
}
