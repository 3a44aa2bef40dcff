#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/host_object.h"

namespace orn::engine {

// Root of everything the engine keeps in its object table: scene objects, components,
// assets. Objects live in shared_ptr; the table holds the owning reference from the
// moment a factory (SceneObject::create, addComponent, TextAsset::create, ...) adopts
// them until they are destroyed. A destroyed object stays a valid C++ object for
// whoever still holds it: it keeps its id and name and reports destroyed.
class Object : public HostObject, public std::enable_shared_from_this<Object> {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    explicit Object(ConstructionKey, std::string name) : Object(std::move(name)) {}
    // A bare object of this class, already in the object table.
    static std::shared_ptr<Object> create(std::string name = "");

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Positive, unique among live objects; 0 only before the object was adopted.
    int32_t instanceId() const { return id_; }
    virtual const std::string& name() const { return name_; }
    virtual void setName(std::string name) { name_ = std::move(name); }
    bool destroyed() const { return stage_ == Stage::Destroyed; }
    // While its destruction runs (its onDisable/onDestroy); exists() is still true then.
    bool beingDestroyed() const { return stage_ == Stage::Destroying; }
    // Loaded from storage (a bundle): destroyImmediate leaves it alone unless allowed.
    bool isPersistent() const { return persistent_; }

    // Editor visibility and saving flags (HideFlags bits): headless, they are only kept,
    // and a copy made by instantiate takes them over.
    int hideFlags() const { return hideFlags_; }
    // Throws std::invalid_argument for bits outside HideFlags.
    void setHideFlags(int flags);

    // Not null, adopted and not destroyed: the test scripts make on a held reference.
    static bool exists(const Object* object) {
        return object && (object->stage_ == Stage::Live || object->stage_ == Stage::Destroying);
    }
    static bool exists(const std::shared_ptr<Object>& object) { return exists(object.get()); }
    // Live objects only.
    static std::shared_ptr<Object> findByInstanceId(int32_t id);
    static std::size_t liveCount();

    // A copy of this object's own state that is not in the object table yet, for
    // instantiate: a component's settings without its scene object, an asset's data.
    // nullptr for a class that cannot be copied.
    virtual std::shared_ptr<Object> copy() const { return nullptr; }
    // copy() entered into the object table; nullptr when the class cannot be copied.
    std::shared_ptr<Object> adoptedCopy() const;

    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

protected:
    explicit Object(std::string name) : name_(std::move(name)) {}

    // Enters a freshly made object into the engine's table and gives it its id.
    static void adopt(const std::shared_ptr<Object>& object);

    // false keeps the object alive through a destroy request (the override logs why).
    virtual bool mayDestroy() const { return true; }
    // The subclass's part of destruction, run once, before the object reports destroyed.
    virtual void tearDown() {}

private:
    friend class AssetBundle;
    friend void destroyImmediate(std::shared_ptr<Object> object, bool allowDestroyingAssets);

    enum class Stage { Unadopted, Live, Destroying, Destroyed };

    void markPersistent() { persistent_ = true; }

    int32_t id_ = 0;
    std::string name_;
    int hideFlags_ = 0;
    Stage stage_ = Stage::Unadopted;
    bool persistent_ = false;
};

// The engine's values of Object::hideFlags.
struct HideFlags {
    enum : int {
        None = 0,
        HideInHierarchy = 1,
        HideInInspector = 2,
        DontSaveInEditor = 4,
        NotEditable = 8,
        DontSaveInBuild = 16,
        DontUnloadUnusedAsset = 32,
        DontSave = 52,
        HideAndDontSave = 61,
    };
    static constexpr int kAll = 63;
};

// Both destructions refuse (logged) a persistent asset unless allowDestroyingAssets:
// destroying it would take what was loaded from every other user of it.
//
// Destroys the object once the engine is done with what it is running: at the end of
// the frame when called during Engine::step, right after the notification when called
// from one outside a frame, and at once when the engine is running nothing.
void destroy(std::shared_ptr<Object> object, bool allowDestroyingAssets = false);
// The same once delaySeconds of Time::time() have passed: at the end of the first frame whose
// time reaches it, so a frozen time scale holds it back. A delay of 0 or less (or not finite,
// logged) is the plain destroy.
void destroyAfter(std::shared_ptr<Object> object, float delaySeconds, bool allowDestroyingAssets = false);
// Destroys the object now, notifications included. Null or already destroyed: nothing.
void destroyImmediate(std::shared_ptr<Object> object, bool allowDestroyingAssets = false);

}  // namespace orn::engine
