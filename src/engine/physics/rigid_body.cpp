#include "engine/physics/rigid_body.h"

namespace orn::engine {

std::shared_ptr<Object> RigidBody::copy() const {
    auto made = std::make_shared<RigidBody>();
    made->mass = mass;
    made->useGravity = useGravity;
    made->isKinematic = isKinematic;
    made->constraints = constraints;
    made->velocity = velocity;
    return made;
}

}  // namespace orn::engine
