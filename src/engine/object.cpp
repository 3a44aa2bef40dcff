/*
 * Carries objects through their life in the engine's table: adoption gives an id and makes an
 * object live, destruction tears it down and takes it out. Stages move only forward here, from
 * Unadopted through Live and Destroying to Destroyed, and the stage tests make a repeated adoption
 * or destruction do nothing.
 */
#include "engine/object.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace orn::engine {

std::shared_ptr<Object> Object::findByInstanceId(int32_t id) { return Engine::instance().objects_.find(id); }

std::size_t Object::liveCount() { return Engine::instance().objects_.size(); }

void Object::adopt(const std::shared_ptr<Object>& object) {
    if (object->stage_ != Stage::Unadopted) return;
    object->id_ = Engine::instance().objects_.add(object);
    object->stage_ = Stage::Live;
}

std::shared_ptr<Object> Object::adoptedCopy() const {
    auto made = copy();
    if (made) adopt(made);
    return made;
}

namespace {

// Assets loaded from storage go only when the caller says so (logged otherwise).
bool destructionAllowed(const Object& object, bool allowDestroyingAssets, std::string_view call) {
    if (!object.isPersistent() || allowDestroyingAssets) return true;
    Log::error(fmt::format("{} of the asset '{}' refused: allow destroying assets to do it", call, object.name()));
    return false;
}

}  // namespace

void destroy(std::shared_ptr<Object> object, bool allowDestroyingAssets) {
    if (!Object::exists(object) || !destructionAllowed(*object, allowDestroyingAssets, "Destroy")) return;
    Engine& engine = Engine::instance();
    // While the engine is busy the object is only queued. Permission was settled above, so the
    // direct path passes true.
    if (engine.busy())
        engine.pendingDestroys_.push_back(std::move(object));
    else
        destroyImmediate(std::move(object), true);
}

void destroyImmediate(std::shared_ptr<Object> object, bool allowDestroyingAssets) {
    if (!object || object->stage_ != Object::Stage::Live || !object->mayDestroy()) return;
    if (!destructionAllowed(*object, allowDestroyingAssets, "DestroyImmediate")) return;
    Engine& engine = Engine::instance();
    Engine::WorkScope work(engine);
    // Leaving Live before tearDown() makes a nested call for the same object return at the first
    // test; the id leaves the table only afterwards.
    object->stage_ = Object::Stage::Destroying;
    object->tearDown();
    object->stage_ = Object::Stage::Destroyed;
    engine.objects_.remove(object->id_);
    engine.destroyedSinceCompaction_ = true;
}

}  // namespace orn::engine
