/*
 * Recycles copies of a template object through two lists: _useList holds what is handed out,
 * _cacheList what is parked. GetGo moves a copy from parked to in use, or makes one, and PutGo
 * moves it back. The reset methods only forget entries, except where the caller asks for the
 * copies in use to be destroyed.
 */
#include "scene/scene_object_pool.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log.h"
#include "engine/scene/instantiate.h"

namespace orn::scene {

namespace {

// Tests both the pointer and the destroyed flag, because a shared pointer can still hold an object
// the engine has already destroyed.
bool alive(const std::shared_ptr<engine::SceneObject>& go) { return go && !go->destroyed(); }

}  // namespace

SceneObjectPool::SceneObjectPool(std::shared_ptr<engine::SceneObject> templateObject,
                                 std::shared_ptr<engine::Transform> cacheParent)
    : _template(std::move(templateObject)) {
    if (!alive(_template)) throw std::invalid_argument("SceneObjectPool: the template object is missing");
    _template->setActive(false);
    if (cacheParent) {
        auto holder = engine::SceneObject::create(_template->name() + "_cache");
        holder->setActive(false);
        _cacheParent = holder->transformPtr();
        _cacheParent->setParent(cacheParent.get(), false);
    }
}

// The template is checked again for each copy, as it may have been destroyed since the constructor
// accepted it.
std::shared_ptr<engine::SceneObject> SceneObjectPool::makeCopy() const {
    if (!alive(_template)) throw std::logic_error("SceneObjectPool: the template object was destroyed");
    return std::dynamic_pointer_cast<engine::SceneObject>(engine::instantiate(_template));
}

// With a count of 3, three new copies end up in _cacheList and _useList is left as it was; zero or
// a negative count does nothing.
void SceneObjectPool::PreInstantiate(int count) {
    for (int i = 0; i < count; ++i) {
        auto copy = makeCopy();
        _useList.push_back(copy);  // PutGo takes it back from the in-use list
        PutGo(copy);
    }
}

std::shared_ptr<engine::SceneObject> SceneObjectPool::GetGo(const std::shared_ptr<engine::Transform>& parent) {
    std::shared_ptr<engine::SceneObject> go;
    if (!_cacheList.empty()) {
        go = _cacheList.back();
        _cacheList.pop_back();
    }
    // Only one parked entry is tried per call: if it turns out to be destroyed, it is dropped and
    // a new copy is made, even when others are still parked.
    if (!alive(go)) go = makeCopy();
    // Parked copies were switched off by PutGo, so activation has to be explicit here.
    go->setActive(true);
    if (parent) {
        go->transform().setParent(parent.get(), false);
        go->transform().setLocalPosition({0, 0, 0});
    }
    _useList.push_back(go);
    return go;
}

void SceneObjectPool::dropFromUse(const std::shared_ptr<engine::SceneObject>& go) {
    auto found = std::find(_useList.begin(), _useList.end(), go);
    if (found != _useList.end()) _useList.erase(found);
}

void SceneObjectPool::PutGo(const std::shared_ptr<engine::SceneObject>& go) {
    // A destroyed copy is never parked; it only leaves the in-use list. A null pointer ends here
    // too, before anything reads its name.
    if (!alive(go)) {
        dropFromUse(go);
        return;
    }
    // This test must come before the in-use test: a parked copy is no longer in _useList and would
    // otherwise be reported as a stranger.
    if (std::find(_cacheList.begin(), _cacheList.end(), go) != _cacheList.end()) {
        engine::Log::error("sample go has second put:" + go->name());
        return;
    }
    // Only copies this pool handed out come back: parking a stranger would hand it out later
    // as a copy of the template.
    if (std::find(_useList.begin(), _useList.end(), go) == _useList.end()) {
        engine::Log::error("SceneObjectPool: " + go->name() + " was not handed out by this pool");
        return;
    }
    _cacheList.push_back(go);
    dropFromUse(go);
    go->setActive(false);
    // Without a live holder, the parked copy stays under the parent it had.
    if (_cacheParent && !_cacheParent->destroyed()) go->transform().setParent(_cacheParent.get(), false);
}

void SceneObjectPool::destroyUsed() {
    for (const auto& go : _useList)
        if (alive(go)) engine::destroy(go);
}

void SceneObjectPool::ResetUseList(bool resetUsed) {
    if (!_useList.empty())
        engine::Log::error("SceneObjectPool: the in-use list is not empty; the battle teardown let copies out");
    // Destruction walks _useList, so it has to run before the list is cleared. With resetUsed
    // false, the copies live on but PutGo no longer accepts them.
    if (resetUsed) destroyUsed();
    _useList.clear();
}

void SceneObjectPool::ResetListData() {
    _cacheList.clear();
    _useList.clear();
}

void SceneObjectPool::Destroy(bool destroyUsedCopies) {
    if (_cacheParent && !_cacheParent->destroyed()) engine::destroy(_cacheParent->sceneObjectPtr());
    // Must precede ResetListData, which empties the list that destroyUsed reads.
    if (destroyUsedCopies) destroyUsed();
    ResetListData();
}

}  // namespace orn::scene
