/*
 * Multiplies particle start sizes in place by one ratio read at wake-up: with a ratio of 1.5, a
 * size of 4 becomes 6.
 */
#include "scene/flexible_particle.h"

#include <memory>

#include "engine/render/particle_system.h"
#include "engine/scene/object_search.h"
#include "ui/ui_tools.h"

namespace orn::scene {

void FlexibleParticle::awake() {
    const float ratio = ui::UITools::GetEffectScreenScaleRatio();
    for (const auto& c : engine::componentsInChildren(sceneObject(), "ParticleSystem", false))
        std::static_pointer_cast<engine::ParticleSystem>(c)->startSize *= ratio;
}

}  // namespace orn::scene
