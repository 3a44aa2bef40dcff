/*
 * Runs an object's life from adoption into the engine's table to its destruction. adopt() gives an
 * id and makes the object Live; destroyImmediate() takes it through Destroying to Destroyed and
 * out of the table. destroy() and destroyAfter() check the request, then either queue it on the
 * engine or pass it on.
 */
#include "engine/scene/object.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace orn::engine {

std::shared_ptr<Object> Object::create(std::string name) {
    auto made = std::make_shared<Object>(ConstructionKey{}, std::move(name));
    adopt(made);
    return made;
}

void Object::setHideFlags(int flags) {
    // Rejects a value with a bit outside the mask: 61 passes, while 64 and any negative number
    // throw.
    if (flags & ~HideFlags::kAll) throw std::invalid_argument(fmt::format("{} is not a set of hide flags", flags));
    hideFlags_ = flags;
}

std::shared_ptr<Object> Object::findByInstanceId(int32_t id) { return Engine::instance().objects_.find(id); }

std::size_t Object::liveCount() { return Engine::instance().objects_.size(); }

void Object::adopt(const std::shared_ptr<Object>& object) {
    // Adopting twice does nothing, so an object keeps its first id and a destroyed one cannot
    // return to the table.
    if (object->stage_ != Stage::Unadopted) return;
    object->id_ = Engine::instance().objects_.add(object);
    object->stage_ = Stage::Live;
}

std::shared_ptr<Object> Object::adoptedCopy() const {
    auto made = copy();
    if (!made) return nullptr;
    // The hide flags are carried over here, so a copy() override need not do it.
    made->hideFlags_ = hideFlags_;
    adopt(made);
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
    // While the engine is busy the request waits in a queue that shares ownership. Otherwise it
    // runs now, passing true because the asset check above has already been made.
    if (engine.busy())
        engine.pendingDestroys_.push_back(std::move(object));
    else
        destroyImmediate(std::move(object), true);
}

void destroyAfter(std::shared_ptr<Object> object, float delaySeconds, bool allowDestroyingAssets) {
    // Tested first because NaN fails every comparison and would slip past the check for 0 or less.
    if (!std::isfinite(delaySeconds)) {
        Log::error(fmt::format("Destroy: a delay of {} seconds counted as 0", delaySeconds));
        delaySeconds = 0;
    }
    if (delaySeconds <= 0) return destroy(std::move(object), allowDestroyingAssets);
    if (!Object::exists(object) || !destructionAllowed(*object, allowDestroyingAssets, "Destroy")) return;
    // Stored as a due time on the game clock: a delay of 2.5 requested at time 10 falls due at
    // 12.5.
    Engine::instance().timedDestroys_.push_back({Time::time() + delaySeconds, std::move(object)});
}

void destroyImmediate(std::shared_ptr<Object> object, bool allowDestroyingAssets) {
    // Requiring Live also stops a second call made from the object's own onDisable() or
    // onDestroy(), when the stage is Destroying.
    if (!object || object->stage_ != Object::Stage::Live || !object->mayDestroy()) return;
    if (!destructionAllowed(*object, allowDestroyingAssets, "DestroyImmediate")) return;
    Engine& engine = Engine::instance();
    Engine::WorkScope work(engine);
    object->stage_ = Object::Stage::Destroying;
    // Runs between the two stage changes, so exists() still holds for the notifications it sends,
    // and the object leaves the table only afterwards.
    object->tearDown();
    object->stage_ = Object::Stage::Destroyed;
    engine.objects_.remove(object->id_);
    engine.destroyedSinceCompaction_ = true;
}

}  // namespace orn::engine
