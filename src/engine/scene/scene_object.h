#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace orn::engine {

class Transform;

// An object in the scene: a name, a transform, components, an active flag, a layer and
// a tag. Destroying it disables and destroys its components (onDisable, then
// onDestroy; newest first), then its children, then its transform.
class SceneObject : public Object {
public:
    // An active root object with a Transform, already in the object table.
    static std::shared_ptr<SceneObject> create(std::string name = "New Game Object");

    Transform& transform() const { return *transform_; }
    std::shared_ptr<Transform> transformPtr() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor too; false once destroyed.
    bool activeInHierarchy() const;
    // Sends onEnable/onDisable to the behaviours here and below whose state changes.
    void setActive(bool active);

    int layer() const { return layer_; }
    // 0..31; anything else is refused (logged).
    void setLayer(int layer);
    // Marked as not moving, for the batching and baking a renderer would do; only kept here.
    bool isStatic() const { return isStatic_; }
    void setStatic(bool isStatic) { isStatic_ = isStatic; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // Scene changes keep or drop whole hierarchies, so this marks the root of this
    // object's hierarchy; survivesSceneChange() reads the mark of the current root.
    void dontDestroyOnLoad();
    bool survivesSceneChange() const;

    // Constructs T(args...) on this object: awake() and onEnable() run before it
    // returns. nullptr (logged) on a destroyed object or for a second Transform.
    template <class T, class... Args>
    std::shared_ptr<T> addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "addComponent takes Component types");
        return addComponent(std::make_shared<T>(std::forward<Args>(args)...));
    }
    // Adds a component made beforehand, so the caller can hold it before its awake() runs.
    template <class T>
    std::shared_ptr<T> addComponent(std::shared_ptr<T> component) {
        static_assert(std::is_base_of_v<Component, T>, "addComponent takes Component types");
        return attach(component) ? component : nullptr;
    }

    // A component of the class added under typeName to ComponentTypes; nullptr (logged)
    // for an unknown name and where the template form refuses.
    std::shared_ptr<Component> addComponent(std::string_view typeName);
    // Attaches a copy of original's settings (Object::copy); nullptr when its class
    // cannot be copied or the object refuses it.
    std::shared_ptr<Component> addCopyOf(const Component& original);

    // The first component of class T (or derived), in the order added.
    template <class T>
    std::shared_ptr<T> getComponent() const {
        for (const auto& component : components_)
            if (auto match = std::dynamic_pointer_cast<T>(component)) return match;
        return nullptr;
    }
    // The first component of the class named typeName or derived from it (isKindOf).
    std::shared_ptr<Component> getComponent(std::string_view typeName) const;
    // The Transform first, then the others in the order added.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // The first active object, in creation order, with this name; or, for a path with
    // '/', the object reached from a root of that name ("/Root/Child" or "Root/Child").
    static std::shared_ptr<SceneObject> find(std::string_view nameOrPath);

protected:
    void tearDown() override;

private:
    friend class Component;
    friend class Transform;

    explicit SceneObject(std::string name) : Object(std::move(name)) {}

    bool attach(const std::shared_ptr<Component>& component);
    void detach(Component& component);
    void refreshActivationTree();
    // A copy: the notifications that walks over children send may change the hierarchy.
    std::vector<std::shared_ptr<SceneObject>> childObjects() const;

    std::shared_ptr<Transform> transform_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool survivesSceneChange_ = false;
    bool isStatic_ = false;
    int layer_ = 0;
    std::string tag_ = "Untagged";
};

}  // namespace orn::engine
