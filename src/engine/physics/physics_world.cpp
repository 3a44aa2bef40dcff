/*
 * Mirrors colliders into a Bullet world, steps it at a fixed rate and carries the results back. A
 * step runs sync() to bring scene changes in, then the simulation, then writeBack() to move the
 * objects of dynamic bodies, then sendTriggerChanges() to report what began or stopped touching.
 * Queries call sync() first as well, so they see the scene as it stands. Bodies are keyed by a
 * serial that grows with each added collider, which keeps the order of updates and overlap results
 * steady.
 */
#include "engine/physics/physics_world.h"

#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include <btBulletDynamicsCommon.h>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace orn::engine {

namespace {

btVector3 toBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The two libraries order quaternions differently: btQuaternion takes w last, glm's constructor
// takes it first.
btQuaternion toBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat fromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

enum class Motion { Static, Kinematic, Dynamic };

// What the simulated body was built from; a difference rebuilds it.
struct BodyKey {
    glm::vec4 size;
    glm::vec3 center, scale;
    Motion motion;
    bool trigger;
    // Zero unless the body is dynamic, so editing the mass of a kinematic one does not rebuild it.
    float mass;
    bool operator==(const BodyKey&) const = default;
};

// The range test comes first because shifting a 32-bit value by 32 or more is undefined. Mask 5
// holds layers 0 and 2.
bool inMask(uint32_t mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }

}  // namespace

// One collider's simulated body.
struct Body {
    // Not owned; Collider::tearDown() calls remove() before the collider goes.
    Collider* collider;
    uint64_t serial;
    std::optional<BodyKey> key;
    std::unique_ptr<btCollisionShape> shape;
    // Declared after shape so that it is destroyed first: the Bullet body refers to the shape by
    // plain pointer.
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    // The placement and velocity the world last wrote to the scene, to tell the scripts' own
    // moves from its own.
    glm::vec3 writtenPosition{0};
    glm::quat writtenRotation{1, 0, 0, 0};
    glm::vec3 writtenVelocity{0};
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world is built from the addresses of the four members above it, so it must stay below
    // them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    uint64_t nextSerial = 1;
    std::map<uint64_t, std::unique_ptr<Body>> bodies;  // in the order the colliders were added
    std::unordered_map<const Collider*, uint64_t> serialOf;
    std::set<std::pair<uint64_t, uint64_t>> triggerPairs;

    // Has to run before the Bullet body is freed, since the world keeps a plain pointer to it.
    // Calling it twice does nothing more.
    void leaveWorld(Body& body) {
        if (body.inWorld) world.removeRigidBody(body.body.get());
        body.inWorld = false;
    }
    static Body* bodyOf(const btCollisionObject* object) { return static_cast<Body*>(object->getUserPointer()); }
    // Stands in for Bullet's own group and mask filter in queries, reading the owner's layer at
    // that moment.
    static bool layerMatches(const btBroadphaseProxy* proxy, uint32_t mask) {
        const Body* body = bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!body) return false;
        auto owner = body->collider->sceneObjectPtr();
        return owner && inMask(mask, owner->layer());
    }
};

PhysicsWorld& PhysicsWorld::instance() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { setGravity(gravity_); }

// The map of bodies is destroyed before the Bullet world, so they are taken out of it first.
PhysicsWorld::~PhysicsWorld() {
    for (auto& [serial, body] : impl_->bodies) impl_->leaveWorld(*body);
}

void PhysicsWorld::setFixedDeltaTime(float seconds) {
    // A step of zero would keep the loop in advance() from ever ending, hence the refusal.
    if (!std::isfinite(seconds) || seconds <= 0) {
        Log::error(fmt::format("PhysicsWorld: fixed step of {} seconds refused", seconds));
        return;
    }
    fixedDeltaTime_ = seconds;
}

// Bodies opt out of world gravity, so the new value reaches them through sync(), which reads
// gravity_.
void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    impl_->world.setGravity(toBullet(gravity));
}

void PhysicsWorld::add(Collider& collider) {
    const uint64_t serial = impl_->nextSerial++;
    impl_->serialOf[&collider] = serial;
    impl_->bodies[serial] = std::make_unique<Body>(Body{&collider, serial});
}

void PhysicsWorld::remove(Collider& collider) {
    auto found = impl_->serialOf.find(&collider);
    // After reset() colliders may still be torn down with no entry here.
    if (found == impl_->serialOf.end()) return;
    auto body = impl_->bodies.find(found->second);
    impl_->leaveWorld(*body->second);
    impl_->bodies.erase(body);
    impl_->serialOf.erase(found);
}

void PhysicsWorld::sync() {
    for (auto& [serial, entry] : impl_->bodies) {
        Body& body = *entry;
        Collider& collider = *body.collider;
        auto owner = collider.sceneObjectPtr();
        // The Bullet body is kept while out of the world, so switching back on without other
        // changes needs no rebuild.
        if (!owner || !collider.enabled || !owner->activeInHierarchy()) {
            impl_->leaveWorld(body);
            continue;
        }
        auto rigid = owner->getComponent<RigidBody>();
        const Motion motion = !rigid ? Motion::Static : rigid->isKinematic ? Motion::Kinematic : Motion::Dynamic;
        Transform& placement = owner->transform();
        const glm::vec3 scale = placement.lossyScale();
        const BodyKey key{collider.shapeSize(),
                          collider.shapeCenter(),
                          scale,
                          motion,
                          collider.isTrigger,
                          motion == Motion::Dynamic ? rigid->mass : 0.0f};
        const bool rebuild = !body.body || body.key != key;
        if (rebuild) {
            // Order matters: out of the world, then the body freed, then the shape it points at
            // replaced.
            impl_->leaveWorld(body);
            body.body.reset();
            body.shape = collider.makeShape(scale);
            body.key = key;
            if (!body.shape) continue;  // a shape of no size takes no part
            // Bullet takes mass 0 as immovable, so a dynamic body with mass 0 or less is given 1.
            const float mass = key.mass > 0 ? key.mass : (motion == Motion::Dynamic ? 1.0f : 0.0f);
            btVector3 inertia(0, 0, 0);
            if (mass > 0) body.shape->calculateLocalInertia(mass, inertia);
            body.body = std::make_unique<btRigidBody>(mass, nullptr, body.shape.get(), inertia);
            body.body->setUserPointer(&body);
            int flags = body.body->getCollisionFlags();
            if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.body->setCollisionFlags(flags);
            // Keeps addRigidBody() from overwriting the gravity set on the body below, which may
            // be zero.
            body.body->setFlags(body.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            // Bodies never fall asleep, so that every step treats them alike.
            body.body->setActivationState(DISABLE_DEACTIVATION);
        } else if (!body.shape) {
            continue;
        }
        const glm::vec3 position = placement.position();
        const glm::quat rotation = placement.rotation();
        // A dynamic body is moved only when its placement differs from what writeBack() last
        // stored; otherwise the simulation's own transform stands. Static and kinematic bodies
        // follow the scene every time.
        const bool movedByScene = rebuild || motion != Motion::Dynamic || position != body.writtenPosition ||
                                  rotation != body.writtenRotation;
        if (movedByScene) {
            btTransform where(toBullet(rotation), toBullet(position + rotation * (key.center * scale)));
            body.body->setWorldTransform(where);
            body.body->setInterpolationWorldTransform(where);
        }
        if (motion == Motion::Dynamic) {
            // Each set flag gives 0 and each clear one 1: with only FreezePositionY set the linear
            // factor is (1, 0, 1).
            const int frozen = rigid->constraints;
            auto factor = [&](int flag) { return (frozen & flag) ? 0.0f : 1.0f; };
            const btVector3 free(factor(FreezePositionX), factor(FreezePositionY), factor(FreezePositionZ));
            body.body->setLinearFactor(free);
            body.body->setAngularFactor(
                btVector3(factor(FreezeRotationX), factor(FreezeRotationY), factor(FreezeRotationZ)));
            body.body->setGravity(rigid->useGravity ? toBullet(gravity_) : btVector3(0, 0, 0));
            // The factors hold back forces only: a velocity set along a frozen axis is dropped here.
            if (rebuild || !body.inWorld || rigid->velocity != body.writtenVelocity)
                body.body->setLinearVelocity(toBullet(rigid->velocity) * free);
        }
        if (!body.inWorld) {
            impl_->world.addRigidBody(body.body.get());
            body.inWorld = true;
        } else if (movedByScene) {
            // Refreshes the bounds in the broadphase at once; without it a query right after a
            // move would look in the old place.
            impl_->world.updateSingleAabb(body.body.get());
        }
    }
}

void PhysicsWorld::writeBack() {
    for (auto& [serial, entry] : impl_->bodies) {
        Body& body = *entry;
        if (!body.inWorld || body.key->motion != Motion::Dynamic) continue;
        auto owner = body.collider->sceneObjectPtr();
        auto rigid = owner ? owner->getComponent<RigidBody>() : nullptr;
        if (!rigid) continue;
        const btTransform& where = body.body->getWorldTransform();
        const glm::quat rotation = fromBullet(where.getRotation());
        Transform& placement = owner->transform();
        // Undoes the offset sync() added. With centre (0, 1, 0), scale 2 and no rotation, a body
        // at height 5 puts the object at 3.
        placement.setPositionAndRotation(
            fromBullet(where.getOrigin()) - rotation * (body.key->center * body.key->scale), rotation);
        // Read back through the Transform, since sync() compares these exactly with the same
        // getters; Bullet's own numbers could differ by rounding and look like a script's move.
        body.writtenPosition = placement.position();
        body.writtenRotation = placement.rotation();
        rigid->velocity = body.writtenVelocity = fromBullet(body.body->getLinearVelocity());
    }
}

void PhysicsWorld::sendTriggerChanges() {
    std::set<std::pair<uint64_t, uint64_t>> touching;
    btDispatcher& dispatcher = *impl_->world.getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const Body* a = Impl::bodyOf(manifold->getBody0());
        const Body* b = Impl::bodyOf(manifold->getBody1());
        if (!a || !b || !(a->collider->isTrigger || b->collider->isTrigger)) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            // A manifold may exist while only the bounds overlap, so a contact with no gap is
            // needed.
            if (manifold->getContactPoint(p).getDistance() <= 0) {
                // Ordering the serials gives one key per pair: 7 with 3 and 3 with 7 are both (3,
                // 7).
                touching.emplace(std::min(a->serial, b->serial), std::max(a->serial, b->serial));
                break;
            }
        }
    }
    // The objects to tell, taken before any behaviour runs: a behaviour may remove colliders.
    struct Change {
        std::shared_ptr<SceneObject> first, second;
        bool entered;
    };
    std::vector<Change> changes;
    // A side that has been removed or has left the world yields null, and note() then sends no
    // message for the pair.
    auto objectOf = [&](uint64_t serial) -> std::shared_ptr<SceneObject> {
        auto found = impl_->bodies.find(serial);
        if (found == impl_->bodies.end() || !found->second->inWorld) return nullptr;
        return found->second->collider->sceneObjectPtr();
    };
    auto note = [&](const std::pair<uint64_t, uint64_t>& pair, bool entered) {
        auto first = objectOf(pair.first), second = objectOf(pair.second);
        if (first && second) changes.push_back({first, second, entered});
    };
    for (const auto& pair : impl_->triggerPairs)
        if (!touching.count(pair)) note(pair, false);
    for (const auto& pair : touching)
        if (!impl_->triggerPairs.count(pair)) note(pair, true);
    // Stored before the messages go out, so a handler that calls reset() does not have the old
    // pairs put back.
    impl_->triggerPairs = std::move(touching);
    Engine& engine = Engine::instance();
    for (const Change& change : changes) {
        if (change.entered) {
            engine.sendTriggerEnter(*change.first, *change.second);
            engine.sendTriggerEnter(*change.second, *change.first);
        } else {
            engine.sendTriggerExit(*change.first, *change.second);
            engine.sendTriggerExit(*change.second, *change.first);
        }
    }
}

// A call may run no step or several: 0.05 seconds at a step of 0.02 runs two and keeps 0.01 for
// the next call.
void PhysicsWorld::advance(float seconds) {
    if (std::isfinite(seconds) && seconds > 0) accumulated_ += seconds;
    // A tiny allowance so that frame times that add up to whole steps do not lose one to rounding.
    while (accumulated_ + 1e-7 >= fixedDeltaTime_) {
        // The allowance can let the difference fall just below zero, which max() cuts off.
        accumulated_ = std::max(accumulated_ - fixedDeltaTime_, 0.0);
        stepOnce();
    }
}

void PhysicsWorld::stepOnce() {
    sync();
    // With 0 substeps Bullet advances once by exactly the time given, leaving the division into
    // steps to advance().
    impl_->world.stepSimulation(fixedDeltaTime_, 0, fixedDeltaTime_);
    writeBack();
    sendTriggerChanges();
}

std::vector<std::shared_ptr<Collider>> PhysicsWorld::overlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                                const glm::quat& rotation, uint32_t layerMask) {
    sync();
    const glm::vec3 half = glm::abs(halfExtents);
    btBoxShape shape(toBullet(half));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(toBullet(rotation), toBullet(center)));
    struct Found : btCollisionWorld::ContactResultCallback {
        uint32_t mask;
        // A set, since one collider can report many contact points; its order is the order the
        // colliders were added.
        std::set<uint64_t> serials;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return Impl::layerMatches(proxy, mask); }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            // The probe has no user pointer, so only the other side is recorded.
            for (const auto* side : {a, b})
                if (const Body* body = Impl::bodyOf(side->getCollisionObject())) serials.insert(body->serial);
            return 0;
        }
    } found;
    found.mask = layerMask;
    impl_->world.contactTest(&probe, found);
    std::vector<std::shared_ptr<Collider>> colliders;
    for (uint64_t serial : found.serials) colliders.push_back(impl_->bodies.at(serial)->collider->sharedAs<Collider>());
    return colliders;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                uint32_t layerMask) {
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return std::nullopt;
    sync();
    // Bullet needs a finite end point, so an endless ray stops at 1e6 units.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const glm::vec3 to = origin + direction / length * reach;
    struct Nearest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        uint32_t mask = 0;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return Impl::layerMatches(proxy, mask); }
    } nearest(toBullet(origin), toBullet(to));
    nearest.mask = layerMask;
    impl_->world.rayTest(toBullet(origin), toBullet(to), nearest);
    if (!nearest.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.collider = Impl::bodyOf(nearest.m_collisionObject)->collider->sharedAs<Collider>();
    hit.point = fromBullet(nearest.m_hitPointWorld);
    hit.normal = fromBullet(nearest.m_hitNormalWorld);
    // The fraction is of the whole ray: 0.25 with a reach of 40 is a distance of 10.
    hit.distance = nearest.m_closestHitFraction * reach;
    return hit;
}

// Drops every entry, including those of colliders still alive, and sets the step to 0.02 and
// gravity to -9.81 along y. Serials go on counting, so an old one is not handed out again.
void PhysicsWorld::reset() {
    for (auto& [serial, body] : impl_->bodies) impl_->leaveWorld(*body);
    impl_->bodies.clear();
    impl_->serialOf.clear();
    impl_->triggerPairs.clear();
    accumulated_ = 0;
    fixedDeltaTime_ = 0.02f;
    setGravity({0, -9.81f, 0});
}

}  // namespace orn::engine
