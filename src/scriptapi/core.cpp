#include "scriptapi/core.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "core/log.h"

namespace orn::scriptapi {

namespace {

struct Tables {
    std::unordered_map<int32_t, std::shared_ptr<engine::Object>> objects;
    std::unordered_map<int32_t, std::vector<int32_t>> dependencies;
    std::unordered_set<int32_t> checkedObject;
    std::vector<int32_t> tryRemoveObjs;
    std::vector<int32_t> toBeRemoveObjs;
};

Tables& tables() {
    static Tables t;
    return t;
}

void appendOnce(std::vector<int32_t>& list, int32_t id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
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
    appendOnce(tables().dependencies[owner], id);
    return id;
}

void Core::RemoveObject(int32_t id) {
    if (IsCheckedObject(id)) return;
    if (engine::Object::exists(GetObject(id))) return;
    auto& t = tables();
    if (auto it = t.dependencies.find(id); it != t.dependencies.end()) {
        // A copy: the cascade may delete other lists, never this one while it is walked.
        std::vector<int32_t> dependents = it->second;
        for (int32_t dependent : dependents) RemoveObject(dependent);
        t.dependencies.erase(id);
    }
    t.objects.erase(id);
    forget(id);
}

void Core::TryRemoveObjects(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) appendOnce(tables().tryRemoveObjs, id);
}

void Core::LateUpdate() {
    auto& t = tables();
    if (t.tryRemoveObjs.empty()) return;
    t.checkedObject.clear();
    // Removal may queue more ids (a root destroyed on the way); they wait for the next pass.
    std::vector<int32_t> queued;
    queued.swap(t.tryRemoveObjs);
    for (int32_t id : queued) RemoveObject(id);
}

void Core::CollectGarbage() {
    auto& t = tables();
    for (const auto& [id, object] : t.objects)
        if (!engine::Object::exists(object)) t.toBeRemoveObjs.push_back(id);
    for (int32_t id : t.toBeRemoveObjs) {
        t.objects.erase(id);
        t.dependencies.erase(id);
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

std::shared_ptr<engine::Object> Core::Peek(int32_t id) {
    auto& objects = tables().objects;
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : it->second;
}

std::vector<int32_t> Core::DependentsOf(int32_t owner) {
    auto& deps = tables().dependencies;
    auto it = deps.find(owner);
    return it == deps.end() ? std::vector<int32_t>() : it->second;
}

std::size_t Core::QueuedCount() { return tables().tryRemoveObjs.size(); }

}  // namespace orn::scriptapi
