// The tool function that plays a UI sound.

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "ui/ui_camera.h"
#include "ui/ui_tools.h"

namespace orn::ui {

std::shared_ptr<engine::AudioSource> UITools::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume,
                                                        float pitch) {
    // The product is tested before it is capped: 0.5 at a soundVolume of 0.5 plays at 0.25, and
    // 0.01 or less plays nothing.
    volume *= soundVolume;
    const std::vector<UICamera*> cameras = UICamera::list();
    if (!clip || volume <= 0.01f || cameras.empty()) return nullptr;
    engine::SceneObject& at = cameras.front()->sceneObject();
    // Calls share this one source, so each replaces the clip, volume and pitch set before it.
    auto source = at.getComponent<engine::AudioSource>();
    if (!source) source = at.addComponent<engine::AudioSource>();
    source->clip = clip;
    source->volume = std::min(volume, 1.0f);
    source->pitch = pitch;
    source->Play();
    return source;
}

}  // namespace orn::ui
