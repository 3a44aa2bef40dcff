#pragma once
// The process-wide table of object ids that scripts hold in place of engine objects. Ids
// enter when the script API hands an object out and leave only through the deferred
// removal pass (LateUpdate, once per frame) or the full sweep (CollectGarbage).
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace orn::scriptapi {

namespace detail {
struct LastFound {
    int32_t id = 0;
    engine::Object* object = nullptr;
};
}  // namespace detail

class Core {
public:
    // The engine instance id of value, entered once; an empty value throws. An entry for a
    // dead object that the engine's id now names another object is replaced.
    static int32_t AddObject(const std::shared_ptr<engine::Object>& value);
    // The registered reference (perhaps destroyed), or nullptr after logging the miss.
    static std::shared_ptr<engine::Object> GetObject(int32_t id);
    template <class T>
    static std::shared_ptr<T> GetObjectWithType(int32_t id) {
        return std::dynamic_pointer_cast<T>(GetObject(id));
    }
    // Marks id examined in the current removal pass; true when it already was.
    static bool IsCheckedObject(int32_t id);
    static int32_t AddDependentObject(int32_t owner, const std::shared_ptr<engine::Object>& value);
    // Drops id and, through its dependents, every destroyed object reachable from it.
    static void RemoveObject(int32_t id);
    static void TryRemoveObjects(const std::vector<int32_t>& ids);
    // The deferred removal pass.
    static void LateUpdate();
    // Drops every destroyed object's id; no cascade, the queue is left alone.
    static void CollectGarbage();
    // The main script state's call stack ("" until the script host installs luaDump).
    static std::string GetLuaDump();

    static bool Contains(int32_t id);
    // The same as a plain pointer, for facade calls (the table keeps the object alive).
    // Scripts tend to make several calls on one object in a row: the last hit is kept.
    static engine::Object* Find(int32_t id) {
        if (id == lastFound_.id && lastFound_.object) return lastFound_.object;
        return findAndKeep(id);
    }
    static std::vector<int32_t> DependentsOf(int32_t owner);
    static std::size_t QueuedCount();

    // Set by the script host: the text of the script global "traceback".
    static inline std::function<std::string()> luaDump;

private:
    static engine::Object* findAndKeep(int32_t id);
    // Forgets the last hit when its entry goes or changes.
    static void forget(int32_t id) {
        if (id == lastFound_.id) lastFound_ = detail::LastFound{};
    }
    static inline detail::LastFound lastFound_;
};

}  // namespace orn::scriptapi
