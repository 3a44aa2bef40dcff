/*
 * Copying a rigid body carries over the five members listed, its current velocity included.
 */
#include "engine/physics/rigid_body.h"

#include "engine/scene/member_copy.h"

namespace orn::engine {

std::shared_ptr<Object> RigidBody::copy() const {
    using R = RigidBody;
    return copyOfMembers(*this, &R::mass, &R::useGravity, &R::isKinematic, &R::constraints, &R::velocity);
}

}  // namespace orn::engine
