#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/object.h"

namespace orn::engine {

class SceneObject;
class Transform;

// A part of a scene object, added with SceneObject::addComponent. It shares its scene
// object's name. It holds its scene object weakly (the scene object owns it), so a
// component kept after its destroyed scene object was released has no scene object:
// sceneObjectPtr() is then null and sceneObject()/transform() throw std::logic_error.
class Component : public Object {
public:
    Component() : Object(std::string()) {}

    SceneObject& sceneObject() const;
    std::shared_ptr<SceneObject> sceneObjectPtr() const { return owner_.lock(); }
    Transform& transform() const;

    // The name the component class is registered under.
    virtual std::string_view typeName() const { return "Component"; }
    // Whether the component is of the class named typeName or derives from it (what
    // look-ups by type name match). A class with subclasses adds its own name.
    virtual bool isKindOf(std::string_view type) const { return type == typeName() || type == "Component"; }

    const std::string& name() const override;
    void setName(std::string name) override;

protected:
    // Runs once the component is on its scene object and in the object table.
    virtual void attached() {}
    // Takes the component off its scene object.
    void tearDown() override;

private:
    friend class SceneObject;

    std::weak_ptr<SceneObject> owner_;
    SceneObject* ownerAddress_ = nullptr;  // valid while owner_ has not expired
};

}  // namespace orn::engine
