// OrnEngineTools: random numbers, object settings, animation clips and the preferences store.

#include "core/engine_tools.h"
#include "core/platform.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/scene/object_search.h"
#include "engine/url_escape.h"
#include "engine/vector_equality.h"

namespace orn {

int32_t OrnEngineTools::randomInt(int32_t min, int32_t max) { return engine::Random::rangeInt(min, max); }

float OrnEngineTools::randomFloat(float min, float max) { return engine::Random::rangeFloat(min, max); }

// Compares through approximatelyEqual() rather than component by component with ==, so a vector
// within that function's tolerance of zero counts as zero too.
bool OrnEngineTools::isVector3Zero(const glm::vec3& vec) { return engine::approximatelyEqual(vec, glm::vec3(0.0f)); }

void OrnEngineTools::setLayer(const SceneObjectPtr& obj, int32_t layer) {
    if (obj) obj->setLayer(layer);
}

void OrnEngineTools::scaleAnimation(const std::shared_ptr<engine::Animation>& ani, float s) {
    if (!ani) return;
    // The speed is set, not multiplied: calling this twice with s = 2 leaves each state at 2, not
    // 4. States added to the animation later are not affected.
    for (const auto& state : ani->states()) state->setSpeed(s);
}

std::shared_ptr<engine::AnimationClip> OrnEngineTools::getAnimationClip(const std::shared_ptr<engine::Animator>& ani,
                                                                        std::string_view name) {
    if (!ani) return nullptr;
    // Only an override controller can map names to clips. The cast gives null for any other kind
    // of controller and for an animator that has none, and both cases return null below.
    auto controller = std::dynamic_pointer_cast<engine::AnimatorOverrideController>(ani->runtimeAnimatorController());
    return controller ? controller->clip(name) : nullptr;
}

std::shared_ptr<engine::AnimationClip> OrnEngineTools::getAnimationClip(const std::shared_ptr<engine::Animation>& ani,
                                                                        std::string_view name) {
    // Each step passes null on, so a missing animation and an unknown state name give the same
    // null result.
    auto state = ani ? ani->state(name) : nullptr;
    return state ? state->clip() : nullptr;
}

void OrnEngineTools::setFogEnabled(bool b) { engine::RenderSettings::setFog(b); }

void OrnEngineTools::reimportShader() {
    // Outside the editor this returns before the scene search, so a call there costs next to
    // nothing and changes no material.
    if (!OrnPlatform::isEditorMode) return;
    // The static cast in the loop has no check at run time; it relies on this search returning
    // nothing but Renderer objects.
    for (const auto& component : engine::findObjectsOfType("Renderer"))
        for (const auto& material : std::static_pointer_cast<engine::Renderer>(component)->sharedMaterials()) {
            // An empty material slot or a material without a shader is skipped, because the
            // look-up needs the shader's name. A material shared by several renderers comes up
            // once for each of them and is simply looked up again.
            if (!material || !material->shader()) continue;
            // A shader that is not found keeps the material's current one.
            if (auto found = engine::Shader::find(material->shader()->name())) material->setShader(found);
        }
}

bool OrnEngineTools::hasData(std::string_view k) { return engine::Preferences::hasKey(k); }
void OrnEngineTools::setDataInt(std::string_view k, int32_t v) { engine::Preferences::setInt(k, v); }
void OrnEngineTools::setDataFloat(std::string_view k, float v) { engine::Preferences::setFloat(k, v); }
void OrnEngineTools::setDataStr(std::string_view k, std::string_view v) {
    // The store holds the escaped text, so code that reads this key directly from Preferences must
    // unescape it, as getDataStr() does.
    engine::Preferences::setString(k, engine::escapeURL(v));
}
int32_t OrnEngineTools::getDataInt(std::string_view k) { return engine::Preferences::getInt(k); }
float OrnEngineTools::getDataFloat(std::string_view k) { return engine::Preferences::getFloat(k); }

std::string OrnEngineTools::getDataStr(std::string_view k) {
    std::string stored = engine::Preferences::getString(k);
    // An empty string, whether from a missing key or a stored empty value, is returned as it is,
    // with no unescaping.
    return stored.empty() ? stored : engine::unEscapeURL(stored);
}

// None of the setters above calls this, so the caller decides when to save, for instance once
// after a group of changes.
void OrnEngineTools::saveData() { engine::Preferences::save(); }

}  // namespace orn
