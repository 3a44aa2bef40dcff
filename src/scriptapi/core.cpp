#include "scriptapi/core.h"

#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "core/log.h"
#include "scriptapi/ordered_id_set.h"

namespace orn::scriptapi {

namespace {

struct Tables {
    std::unordered_map<int32_t, std::shared_ptr<engine::Object>> objects;
    std::unordered_map<int32_t, OrderedIdSet> dependencies;
    // The owners each id is listed under, so an id that leaves the table leaves their lists.
    std::unordered_map<int32_t, std::vector<int32_t>> owners;
    std::unordered_set<int32_t> checkedObject;
    OrderedIdSet tryRemoveObjs;
    std::vector<int32_t> toBeRemoveObjs;
};

Tables& tables() {
    static Tables t;
    return t;
}

// Takes id out of every owner's list it is in: an id no longer registered is nobody's
// dependent, and an owner that outlives its dependents (owner 0) would otherwise hold
// every id ever made under it.
void leaveOwners(Tables& t, int32_t id) {
    auto listed = t.owners.find(id);
    if (listed == t.owners.end()) return;
    for (int32_t owner : listed->second) {
        auto list = t.dependencies.find(owner);
        if (list == t.dependencies.end()) continue;
        list->second.remove(id);
        if (list->second.empty()) t.dependencies.erase(list);  // owners that are not ids never leave otherwise
    }
    t.owners.erase(listed);
}

// Drops id with its own list of dependents.
void unregister(Tables& t, int32_t id) {
    t.objects.erase(id);
    t.dependencies.erase(id);
    leaveOwners(t, id);
}

}  // namespace

int32_t Core::AddObject(const std::shared_ptr<engine::Object>& value) {
    if (!value) throw std::invalid_argument("cannot register an empty object reference");
    int32_t id = value->instanceId();
    auto& t = tables();
    auto [it, added] = t.objects.try_emplace(id, value);
    if (!added && it->second != value) {
        // The engine gave a dead object's id to a new one (its ids restart when it is reset):
        // the old entry and its dependents' list go, or the id would resolve to the dead one.
        it->second = value;
        t.dependencies.erase(id);
        leaveOwners(t, id);
        forget(id);
    }
    return id;
}

std::shared_ptr<engine::Object> Core::GetObject(int32_t id) {
    auto& objects = tables().objects;
    if (auto it = objects.find(id); it != objects.end()) return it->second;
    OrnLog::LogError(fmt::format("id:{} do not contain in _objects!", id) + GetLuaDump(), OrnLog::LogType::UI);
    return nullptr;
}

bool Core::IsCheckedObject(int32_t id) { return !tables().checkedObject.insert(id).second; }

int32_t Core::AddDependentObject(int32_t owner, const std::shared_ptr<engine::Object>& value) {
    int32_t id = AddObject(value);
    auto& t = tables();
    if (t.dependencies[owner].add(id)) t.owners[id].push_back(owner);
    return id;
}

void Core::RemoveObject(int32_t id) {
    if (IsCheckedObject(id)) return;
    if (engine::Object::exists(GetObject(id))) return;
    auto& t = tables();
    if (auto it = t.dependencies.find(id); it != t.dependencies.end()) {
        // A copy: the cascade changes the lists, this one included, while it is walked.
        for (int32_t dependent : it->second.ids()) RemoveObject(dependent);
    }
    unregister(t, id);
    forget(id);
}

void Core::TryRemoveObjects(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) tables().tryRemoveObjs.add(id);
}

void Core::LateUpdate() {
    auto& t = tables();
    if (t.tryRemoveObjs.empty()) return;
    t.checkedObject.clear();
    // Removal may queue more ids (a root destroyed on the way); they wait for the next pass.
    const std::vector<int32_t> queued = std::exchange(t.tryRemoveObjs, {}).ids();
    for (int32_t id : queued) RemoveObject(id);
}

void Core::CollectGarbage() {
    auto& t = tables();
    for (const auto& [id, object] : t.objects)
        if (!engine::Object::exists(object)) t.toBeRemoveObjs.push_back(id);
    for (int32_t id : t.toBeRemoveObjs) {
        unregister(t, id);
        forget(id);
    }
    t.toBeRemoveObjs.clear();
}

std::string Core::GetLuaDump() { return luaDump ? luaDump() : std::string(); }

bool Core::Contains(int32_t id) { return tables().objects.contains(id); }

engine::Object* Core::findAndKeep(int32_t id) {
    auto& objects = tables().objects;
    auto it = objects.find(id);
    if (it == objects.end()) return nullptr;
    lastFound_ = {id, it->second.get()};
    return lastFound_.object;
}

std::vector<int32_t> Core::DependentsOf(int32_t owner) {
    auto& deps = tables().dependencies;
    auto it = deps.find(owner);
    return it == deps.end() ? std::vector<int32_t>() : it->second.ids();
}

std::size_t Core::QueuedCount() { return tables().tryRemoveObjs.size(); }

}  // namespace orn::scriptapi
