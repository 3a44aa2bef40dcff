/*
 * Reaches a component's scene object through a raw address, used only after the weak owner_ shows
 * that the object still exists.
 */
#include "engine/scene/component.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/scene_object.h"

namespace orn::engine {

SceneObject& Component::sceneObject() const {
    if (owner_.expired())
        throw std::logic_error("the scene object of this " + std::string(typeName()) + " no longer exists");
    return *ownerAddress_;
}

Transform& Component::transform() const { return sceneObject().transform(); }

const std::string& Component::name() const { return owner_.expired() ? Object::name() : ownerAddress_->name(); }

void Component::setName(std::string name) {
    if (owner_.expired())
        Object::setName(std::move(name));
    else
        ownerAddress_->setName(std::move(name));
}

// The name is stored before detach() because name() falls back to Object::name() once owner_ has
// expired, and the constructor left that stored name empty.
void Component::tearDown() {
    if (!owner_.expired()) {
        Object::setName(ownerAddress_->name());  // keep answering once the owner is gone
        ownerAddress_->detach(*this);
    }
}

}  // namespace orn::engine
