/*
 * Keeps a Bullet world in step with the engine's colliders and rigid bodies. Components register
 * into slots and mark them dirty; SyncTransforms then rebuilds the dirty ones and teleports
 * objects whose transform changed. FixedStep syncs, applies pending commands, steps Bullet, writes
 * poses back to the transforms, syncs again and compares trigger overlaps with those of the last
 * step to send enter and exit messages. Ray casts sync as well, take candidates from the
 * broadphase and leave the exact test to Collider::Raycast. Change stamps tell a move made
 * elsewhere from a pose written back here.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// Stored as the user index of a Bullet object, these tell whether its user pointer leads to a
// Collider or a Rigidbody. The pointer itself is stored as a Component*, so it must be cast back
// to Component* first and only then to the real type.
constexpr int kColliderOwner = 1;
constexpr int kBodyOwner = 2;
// Query-only objects (triggers) sit in the broadphase for ray casts and
// overlap tests but never form simulation pairs.
constexpr int kQueryGroup = 1 << 6;
// Floor for half extents and radii, so that a zero size or scale still gives Bullet a shape with
// some volume.
constexpr float kMinExtent = 1e-4f;
constexpr float kQueryReach = 1e5f; // an infinite ray is cut here

btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 Gl(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
btQuaternion Bt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
// The engine's quaternion constructor takes w first while Bullet's takes it last, so the order
// differs between the two conversions.
Quaternion Gl(const btQuaternion& q) {
    return {float(q.w()), float(q.x()), float(q.y()), float(q.z())};
}
btTransform Pose(const Vector3& p, const Quaternion& q) {
    return btTransform(Bt(q), Bt(p));
}

// The collider's frame in the world: its transform's rotation, at its centre.
void ColliderPose(const Collider* c, Vector3& pos, Quaternion& rot, Vector3& scale) {
    const Transform* t = c->transform();
    scale = t->lossyScale();
    rot = t->rotation();
    pos = t->TransformPoint(c->center());
}

// Which physics settings the near callback filters by while stepping.
thread_local const PhysicsSystem* t_stepping = nullptr;

// Works for both kinds of owner because the user pointer is a Component*. For a body this is the
// layer of the object holding the Rigidbody, not the layers of its child colliders.
int LayerOf(const btCollisionObject* o) {
    return static_cast<Component*>(o->getUserPointer())->gameObject()->layer();
}

void LayerNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                       const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Bullet's own test first: it skips pairs with nothing awake before we look up layers.
    if (!dispatcher.needsCollision(a, b)) return;
    // The layers and the matrix are read for each pair as it comes up, so a changed layer needs no
    // re-adding of objects. With no step running t_stepping is null and the layer test is passed
    // over.
    if (t_stepping && !t_stepping->LayersCollide(LayerOf(a), LayerOf(b))) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet damps and predicts every dynamic body each step, sleeping ones too;
// a sleeping body has no velocity, so its prediction is its pose. Skipping
// them keeps a room of resting objects nearly free.
class World final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            // Damping comes before the prediction, which integrates from the velocity that damping
            // has just reduced.
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

} // namespace

// Bullet's side of one collider, in one of four states. A static collider has its own object and
// no body; a trigger has its own object and perhaps a body; a solid collider on a body has no
// object, its shape being a child of the body's compound; an empty mesh has neither shape nor
// object. The slot owns the shape in each case, so whatever refers to it must go first.
struct ColliderSlot {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btCollisionObject> object; // own world object (static or trigger)
    Rigidbody* body = nullptr;                 // body it moves with (child or trigger)
    bool inCompound = false;
    bool inTriggers = false;
    // Asks ApplyStructure to make the shape and object anew; a fresh slot starts this way.
    bool dirty = true;
    // The transform's change stamp when its pose was last taken over; an equal stamp means there
    // is nothing to do.
    std::uint64_t stamp = 0;
    // The scale built into the shape. SyncTransforms compares against it to see whether moving the
    // object is enough.
    Vector3 scale{1};
};

// Bullet's side of one Rigidbody. rb stays null from registration, or from DropBody, until the
// next ApplyStructure, so code that uses it has to check.
struct BodySlot {
    Rigidbody* body = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    // BuildBody sorts this list before filling the compound, so children[i] is the compound's
    // child i. UpdateTriggers relies on that to turn child bits back into colliders.
    std::vector<Collider*> children; // compound order
    std::vector<Collider*> attached; // children and triggers that move with it
    bool dirty = true;
    // As in ColliderSlot, but FixedStep also sets it to all ones to mark a kinematic body whose
    // new pose must be written back.
    std::uint64_t stamp = 0;
};

struct TriggerPair {
    std::uint64_t a = 0, b = 0; // serials, trigger first (lower first for two triggers)
    Collider* trigger = nullptr;
    Collider* other = nullptr;
    // Orders by the first serial and then the second: (2, 5) < (2, 7) < (3, 1). The pointers take
    // no part, so the order does not depend on memory addresses.
    bool operator<(const TriggerPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
};

// The world keeps pointers to the four members declared before it, so it must stay below them:
// members are destroyed in reverse order and the world has to go first.
struct PhysicsSystem::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<Collider*> triggers;
    bool structureDirty = false;
    // The global transform stamp at the end of the last sync. While it is unchanged no transform
    // has moved and SyncTransforms returns without looking at a slot; 0 forces a full check.
    std::uint64_t syncedStamp = 0;
    std::uint64_t nextSerial = 1;

    std::vector<TriggerPair> pairs;   // overlapping after the last step, sorted
    std::vector<TriggerPair> scratch; // this step's, reused
    // Scratch list shared by the trigger pass and ray casts, each of which clears it before use.
    // Trigger handlers may cast rays because they run after the pass has finished reading it.
    std::vector<const btCollisionObject*> candidates;

    // A trigger's contact test against one object, kept while neither moved:
    // the test is a pure function of both shapes and poses, and a resting
    // piece inside a still tray would otherwise be tested again every step.
    struct ContactTest {
        btTransform triggerPose, otherPose;
        const btCollisionShape* triggerShape = nullptr;
        const btCollisionShape* otherShape = nullptr;
        int triggerRevision = 0, otherRevision = 0; // compound shapes' child edits
        std::uint64_t generation = 0;
        // Refreshed on each use, cached or not. UpdateTriggers prunes on every 64th step: at step
        // 128 a test last used at step 63 is dropped and one used at step 64 is kept.
        std::uint64_t step = 0; // last used
        bool any = false;
        std::uint64_t childMask = 0;
    };
    struct PairHash {
        std::size_t operator()(const std::pair<const void*, const void*>& p) const {
            // The factor makes the hash depend on the order of the pair, which is trigger first.
            return std::hash<const void*>{}(p.first) * 31u ^ std::hash<const void*>{}(p.second);
        }
    };
    std::unordered_map<std::pair<const void*, const void*>, ContactTest, PairHash> contactTests;
    std::uint64_t generation = 1; // bumped whenever objects are made: addresses may be reused
    std::uint64_t triggerStep = 0;

    Impl() {
        dispatcher.setNearCallback(LayerNearCallback);
        // Only what moved gets its bounds refreshed; we update teleported ones ourselves.
        world.setForceUpdateAllAabbs(false);
    }

    // The component must be registered: a slot_ of -1 would turn into a huge index. Slots are held
    // by pointer, so the returned reference survives growth of the vector and the moves done by
    // swap removal.
    ColliderSlot& SlotOf(const Collider* c) { return *colliders[std::size_t(c->slot_)]; }
    BodySlot& SlotOf(const Rigidbody* b) { return *bodies[std::size_t(b->slot_)]; }
};

// ---------------------------------------------------------------- setup

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
    // Row i has one bit per layer j, set when the two collide, so at the start everything collides
    // with everything.
    collisionMask_.fill(0xffffffffu);
    impl_->world.setGravity(Bt(gravity_));
}

// Bullet objects must leave the world here, because the slots are declared after the world in Impl
// and would be freed while it still pointed at them. Colliders that outlive the system get slot_
// -1, which makes them count as not in the world.
PhysicsSystem::~PhysicsSystem() {
    Impl& m = *impl_;
    for (auto& b : m.bodies)
        if (b->rb) {
            m.world.removeRigidBody(b->rb.get());
            b->body->slot_ = -1;
        }
    for (auto& c : m.colliders) {
        if (c->object) m.world.removeCollisionObject(c->object.get());
        c->collider->slot_ = -1;
    }
}

PhysicsSystem& PhysicsSystem::Current() {
    return Runtime::Current().GetSystem<PhysicsSystem>();
}

std::size_t PhysicsSystem::colliderCount() const {
    return impl_->colliders.size();
}
std::size_t PhysicsSystem::bodyCount() const {
    return impl_->bodies.size();
}
std::size_t PhysicsSystem::triggerPairCount() const {
    return impl_->pairs.size();
}

// ---------------------------------------------------------------- layers

int PhysicsSystem::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them, such as layer 3 in the initial table.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layerNames_[i] == name) return i;
    return -1;
}
std::string PhysicsSystem::LayerToName(int layer) const {
    return layer >= 0 && layer < 32 ? layerNames_[layer] : std::string();
}
bool PhysicsSystem::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= 32) {
        Log::Error("Layer index " + std::to_string(layer) + " is outside 0-31");
        return false;
    }
    // Giving a layer the name it already has is accepted. An empty name is never found, so it
    // passes too and clears the layer's name.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Error("Layer name '" + std::string(name) + "' is already layer " + std::to_string(existing));
        return false;
    }
    layerNames_[layer] = std::string(name);
    return true;
}
void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("IgnoreLayerCollision: layers must be 0-31");
        return;
    }
    // Both rows are changed so that a lookup gives the same answer in either order. Ignoring
    // layers 2 and 5 clears bit 5 in row 2 and bit 2 in row 5.
    if (ignore) {
        collisionMask_[a] &= ~(1u << b);
        collisionMask_[b] &= ~(1u << a);
    } else {
        collisionMask_[a] |= 1u << b;
        collisionMask_[b] |= 1u << a;
    }
    // Pairs that were resting on each other must re-evaluate.
    for (auto& body : impl_->bodies)
        if (body->rb) body->rb->activate(true);
}
bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    // Out-of-range layers count as not ignored.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !LayersCollide(a, b);
}

void PhysicsSystem::SetGravity(const Vector3& g) {
    gravity_ = g;
    impl_->world.setGravity(Bt(g));
    // Bullet's own setGravity passes over sleeping bodies, so they are given the new value here
    // and woken to feel it. Bodies that opted out of gravity keep their zero.
    for (auto& body : impl_->bodies)
        if (body->rb && body->body->useGravity() && !body->body->isKinematic()) {
            body->rb->setGravity(Bt(g));
            body->rb->activate(true);
        }
}

// ---------------------------------------------------------------- registration

void PhysicsSystem::AddCollider(Collider* c) {
    Impl& m = *impl_;
    if (c->slot_ >= 0) return;
    // Given once and kept when the collider is disabled and enabled again, so its place in message
    // and hit order stays the same.
    if (c->serial_ == 0) c->serial_ = m.nextSerial++;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = c;
    c->slot_ = int(m.colliders.size());
    m.colliders.push_back(std::move(slot));
    m.structureDirty = true;
}

namespace {
void EraseValue(std::vector<Collider*>& v, Collider* c) {
    auto it = std::find(v.begin(), v.end(), c);
    if (it != v.end()) v.erase(it);
}
} // namespace

namespace {
struct WakeCollector : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The owner test comes in because static colliders are put to sleep too, and waking them
        // would undo the saving that AttachCollider makes.
        if (o->getUserIndex() == kBodyOwner && o->getActivationState() == ISLAND_SLEEPING) o->activate(true);
        return true;
    }
};
} // namespace

static void WakeBodiesIn(PhysicsSystem::Impl& m, const btVector3& lo, const btVector3& hi) {
    WakeCollector wake;
    m.broadphase.aabbTest(lo, hi, wake);
}

// Takes a body out of the world until the next rebuild, keeping its velocity.
static void DropBody(PhysicsSystem::Impl& m, BodySlot& b) {
    if (!b.rb) return;
    // The velocities are read while the Bullet body still exists and handed to the component, from
    // which BuildBody takes them again. The body is freed before the compound it refers to.
    const Vector3 linear = Gl(b.rb->getLinearVelocity());
    const Vector3 angular = Gl(b.rb->getAngularVelocity());
    m.world.removeRigidBody(b.rb.get());
    b.rb.reset();
    b.compound.reset();
    b.body->SetVelocity(linear);
    b.body->SetAngularVelocity(angular);
    b.dirty = true;
    m.structureDirty = true;
}

// Takes the collider out of the world and out of its body, leaving the slot.
static void Detach(PhysicsSystem::Impl& m, ColliderSlot& s) {
    if (s.object) {
        // Whatever slept on it falls now.
        if (s.object->hasContactResponse()) {
            // The bounds live in the broadphase proxy, which goes away with the object, so the
            // wake-up has to come before the removal. Triggers have no contact response and
            // nothing can rest on them.
            const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
            WakeBodiesIn(m, proxy->m_aabbMin, proxy->m_aabbMax);
        }
        m.world.removeCollisionObject(s.object.get());
        s.object.reset();
    }
    // A trigger merely leaves the attached list. A solid child also takes the whole Bullet body
    // out, since the compound holds a plain pointer to a shape that the caller is about to replace
    // or free.
    if (s.body) {
        BodySlot& b = m.SlotOf(s.body);
        EraseValue(b.attached, s.collider);
        if (s.inCompound) {
            // The compound refers to this collider's shape: rebuild it without.
            EraseValue(b.children, s.collider);
            DropBody(m, b);
        }
    }
    if (s.inTriggers) EraseValue(m.triggers, s.collider);
    s.body = nullptr;
    s.inCompound = false;
    s.inTriggers = false;
}

// Detaches the collider, drops its overlaps and frees its slot. Detach must come first, as it
// finds the collider and its body through their slots.
void PhysicsSystem::RemoveCollider(Collider* c) {
    Impl& m = *impl_;
    if (c->slot_ < 0) return;
    Detach(m, m.SlotOf(c));
    // Leaving the world ends its overlaps silently: no exit for deactivation or destruction.
    std::erase_if(m.pairs, [c](const TriggerPair& p) { return p.trigger == c || p.other == c; });
    // Swap removal: the last slot fills the gap and its collider learns the new index. With five
    // colliders, removing index 1 moves slot 4 to 1. The last slot itself is just popped, since
    // moving it onto itself could lose it.
    const std::size_t index = std::size_t(c->slot_);
    if (index + 1 != m.colliders.size()) {
        m.colliders[index] = std::move(m.colliders.back());
        m.colliders[index]->collider->slot_ = int(index);
    }
    m.colliders.pop_back();
    c->slot_ = -1;
}

// Only marks the slot, so several changes between two syncs cost one rebuild. Unregistered
// colliders are ignored because AddCollider starts them dirty anyway.
void PhysicsSystem::ColliderChanged(Collider* c) {
    if (c->slot_ < 0) return;
    impl_->SlotOf(c).dirty = true;
    impl_->structureDirty = true;
}

void PhysicsSystem::AddBody(Rigidbody* b) {
    Impl& m = *impl_;
    if (b->slot_ >= 0) return;
    auto slot = std::make_unique<BodySlot>();
    slot->body = b;
    b->slot_ = int(m.bodies.size());
    m.bodies.push_back(std::move(slot));
    // Colliders below it now move with it instead of standing still.
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>())
        ColliderChanged(c);
    m.structureDirty = true;
}

void PhysicsSystem::RemoveBody(Rigidbody* b) {
    Impl& m = *impl_;
    if (b->slot_ < 0) return;
    BodySlot& s = m.SlotOf(b);
    // Bullet holds the current velocity while the body is in the world; it is copied back so that
    // a body added again carries on with it.
    if (s.rb) {
        b->velocity_ = Gl(s.rb->getLinearVelocity());
        b->angularVelocity_ = Gl(s.rb->getAngularVelocity());
        m.world.removeRigidBody(s.rb.get());
    }
    const std::vector<Collider*> attached = s.attached;
    for (Collider* c : attached) {
        // The links to the body must be cut now. A later Detach would otherwise look up this
        // body's slot after slot_ has become -1. Marked dirty, the collider is attached afresh at
        // the next sync, as a static one or to another body that BodyFor finds.
        ColliderSlot& cs = m.SlotOf(c);
        if (cs.object) {
            m.world.removeCollisionObject(cs.object.get());
            cs.object.reset();
        }
        if (cs.inTriggers) EraseValue(m.triggers, c);
        cs.inTriggers = false;
        cs.body = nullptr;
        cs.inCompound = false;
        cs.dirty = true;
    }
    s.rb.reset();
    s.compound.reset();
    // Swap removal as in RemoveCollider, so the body that was last changes its index.
    const std::size_t index = std::size_t(b->slot_);
    if (index + 1 != m.bodies.size()) {
        m.bodies[index] = std::move(m.bodies.back());
        m.bodies[index]->body->slot_ = int(index);
    }
    m.bodies.pop_back();
    b->slot_ = -1;
    m.structureDirty = true;
}

void PhysicsSystem::BodyChanged(Rigidbody* b) {
    if (b->slot_ < 0) return;
    impl_->SlotOf(b).dirty = true;
    impl_->structureDirty = true;
}

void PhysicsSystem::WakeBody(Rigidbody* b) {
    if (b->slot_ < 0) return;
    if (auto& rb = impl_->SlotOf(b).rb) rb->activate(true);
}

// Returns false and leaves the outputs untouched when the body is not registered or has no Bullet
// body yet, so the caller needs values of its own for that time.
bool PhysicsSystem::BodyState(const Rigidbody* b, Vector3& position, Quaternion& rotation, Vector3& velocity,
                              Vector3& angularVelocity, bool& sleeping) const {
    if (b->slot_ < 0) return false;
    const auto& rb = impl_->SlotOf(b).rb;
    if (!rb) return false;
    const btTransform& t = rb->getWorldTransform();
    position = Gl(t.getOrigin());
    rotation = Gl(t.getRotation());
    velocity = Gl(rb->getLinearVelocity());
    angularVelocity = Gl(rb->getAngularVelocity());
    sleeping = rb->getActivationState() == ISLAND_SLEEPING;
    return true;
}

// A null pointer leaves that part of the velocity as it is. Kinematic bodies are passed over,
// since Bullet derives their velocity from how they move.
void PhysicsSystem::SetBodyVelocity(Rigidbody* b, const Vector3* linear, const Vector3* angular) {
    if (b->slot_ < 0) return;
    auto& rb = impl_->SlotOf(b).rb;
    if (!rb || b->isKinematic()) return;
    if (linear) rb->setLinearVelocity(Bt(*linear));
    if (angular) rb->setAngularVelocity(Bt(*angular));
    rb->activate(true);
}

// ---------------------------------------------------------------- structure

namespace {

// A Bullet shape for the collider at this scale; null for an empty mesh.
std::unique_ptr<btCollisionShape> MakeShape(Collider* c, const Vector3& scale,
                                            std::unique_ptr<btTriangleIndexVertexArray>& meshOut) {
    switch (c->type()) {
    case ColliderType::Box: {
        // The scale is baked into the shape, and its sign is dropped because extents must be
        // positive. Size (2, 1, 1) at scale (1, -3, 0) gives half extents (1, 1.5, 0.0001).
        const Vector3 h =
            glm::max(glm::abs(static_cast<BoxCollider*>(c)->size() * scale) * 0.5f, Vector3(kMinExtent));
        return std::make_unique<btBoxShape>(Bt(h));
    }
    case ColliderType::Quad: {
        const Vector2 s = static_cast<QuadCollider*>(c)->size();
        // The thickness is fixed at 0.01, or 0.005 to each side, whatever the scale along Z.
        const Vector3 h = glm::max(Vector3(std::abs(s.x * scale.x), std::abs(s.y * scale.y), 0.01f) * 0.5f,
                                   Vector3(kMinExtent));
        return std::make_unique<btBoxShape>(Bt(h));
    }
    case ColliderType::Sphere: {
        // The largest axis decides: radius 0.5 at scale (1, 2, -3) becomes 1.5.
        const float r = static_cast<SphereCollider*>(c)->radius() *
                        std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
    }
    case ColliderType::Capsule: {
        auto* cap = static_cast<CapsuleCollider*>(c);
        float r = 0, hs = 0;
        // Bullet wants the length of the part between the cap centres, not the full height, hence
        // 2 * hs. With r 0.5 and hs 0.5 the shape is 1 + 2 * 0.5 = 2 long.
        cap->ScaledDimensions(scale, r, hs);
        r = std::max(r, kMinExtent);
        switch (cap->direction()) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, 2 * hs);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, 2 * hs);
        default:
            return std::make_unique<btCapsuleShape>(r, 2 * hs);
        }
    }
    case ColliderType::Mesh: {
        auto* mc = static_cast<MeshCollider*>(c);
        if (mc->triangleCount() == 0) return nullptr;
        btIndexedMesh part;
        part.m_numTriangles = int(mc->triangleCount());
        // Bullet reads the collider's own index and vertex arrays through these pointers and makes
        // no copy, so the vectors must not be reallocated or freed while the shape is in use.
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mc->indices().data());
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = int(mc->vertices().size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mc->vertices().data());
        part.m_vertexStride = sizeof(Vector3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        // The mesh shape keeps just a pointer to this array, so it is handed out for the slot to
        // own alongside the shape.
        meshOut = std::make_unique<btTriangleIndexVertexArray>();
        meshOut->addIndexedMesh(part, PHY_INTEGER);
        auto shape = std::make_unique<btBvhTriangleMeshShape>(meshOut.get(), true);
        // The vertices stay in local units, unlike the sizes of the other shapes, and Bullet
        // applies the scale.
        shape->setLocalScaling(Bt(scale));
        return shape;
    }
    }
    return nullptr;
}

// If the Rigidbody found is not in the world the collider becomes static; no search for another
// one further up follows.
Rigidbody* BodyFor(Collider* c) {
    if (c->type() == ColliderType::Mesh) return nullptr;
    Rigidbody* b = c->GetComponentInParent<Rigidbody>();
    return b && b->inWorld() ? b : nullptr;
}

} // namespace

// Builds the shape and either an object of its own or a place in a body. The slot must have been
// through Detach first, or the old object and body would still refer to the shape being replaced.
static void AttachCollider(PhysicsSystem::Impl& m, ColliderSlot& s) {
    Collider* c = s.collider;
    Vector3 pos, scale;
    Quaternion rot;
    ColliderPose(c, pos, rot, scale);
    s.scale = scale;
    // Noted together with the pose, so that the next SyncTransforms does not take the collider as
    // moved.
    s.stamp = c->transform()->changeStamp();
    s.mesh.reset();
    s.shape = MakeShape(c, scale, s.mesh);
    if (!s.shape) return; // an empty mesh takes no part
    s.body = BodyFor(c);
    if (s.body) m.SlotOf(s.body).attached.push_back(c);
    // A solid collider on a body gets no object of its own. The body is marked dirty and
    // ApplyStructure, which handles bodies after colliders, puts the shape into its compound in
    // the same pass.
    if (s.body && !c->isTrigger()) {
        BodySlot& b = m.SlotOf(s.body);
        b.children.push_back(c);
        b.dirty = true;
        s.inCompound = true;
        return;
    }
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setWorldTransform(Pose(pos, rot));
    s.object->setUserPointer(static_cast<Component*>(c));
    s.object->setUserIndex(kColliderOwner);
    s.object->setFriction(c->friction());
    s.object->setRestitution(c->bounciness());
    if (c->isTrigger()) {
        s.object->setCollisionFlags(s.object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_STATIC_OBJECT);
        // Bullet forms a pair only if each side's mask accepts the other's group, so mask 0 keeps
        // the trigger out of the pairs while box and ray searches of the broadphase still find it.
        m.world.addCollisionObject(s.object.get(), kQueryGroup, 0);
        m.triggers.push_back(c);
        s.inTriggers = true;
    } else {
        s.object->setCollisionFlags(s.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        // Asleep like Bullet's own static bodies: a pair with a sleeping body is then
        // skipped instead of re-colliding every step, and its bounds are not
        // recomputed (we refresh them when it is teleported).
        s.object->setActivationState(ISLAND_SLEEPING);
        // The mask leaves out the static group, so two static colliders never form a pair.
        m.world.addCollisionObject(s.object.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
}

static void BuildBody(PhysicsSystem::Impl& m, BodySlot& s, const Vector3& gravity) {
    Rigidbody* b = s.body;
    // Read before the old Bullet body is removed, so that a rebuild does not stop a moving body.
    const Vector3 linear = b->velocity(), angular = b->angularVelocity();
    if (s.rb) {
        m.world.removeRigidBody(s.rb.get());
        s.rb.reset();
    }
    const Transform* t = b->transform();
    const Vector3 bodyPos = t->position();
    const Quaternion bodyRot = t->rotation();
    const Quaternion invRot = glm::inverse(bodyRot);

    // Serial order makes the child indices, and the choice of surface below, independent of the
    // order in which the colliders were attached.
    std::sort(s.children.begin(), s.children.end(),
              [](const Collider* x, const Collider* y) { return x->serial() < y->serial(); });
    s.compound = std::make_unique<btCompoundShape>(true, int(s.children.size()));
    float friction = 0.6f, restitution = 0;
    for (std::size_t i = 0; i < s.children.size(); ++i) {
        Collider* c = s.children[i];
        ColliderSlot& cs = m.SlotOf(c);
        Vector3 pos, scale;
        Quaternion rot;
        ColliderPose(c, pos, rot, scale);
        // Brings the child into the body's frame. With the body at (10, 0, 0) turned 90 degrees
        // about Y and the collider at (10, 0, -1), the offset (0, 0, -1) becomes (1, 0, 0). Scale
        // is already in the shape and the position, so the compound has none.
        const Vector3 localPos = invRot * (pos - bodyPos);
        s.compound->addChildShape(Pose(localPos, invRot * rot), cs.shape.get());
        // A Bullet body has one friction and one restitution for its whole compound, so the child
        // with the lowest serial sets them.
        if (i == 0) {
            friction = c->friction();
            restitution = c->bounciness();
        }
    }

    const bool kinematic = b->isKinematic();
    const float mass = kinematic ? 0.0f : b->mass();
    btVector3 inertia(1, 1, 1);
    if (!kinematic && !s.children.empty()) s.compound->calculateLocalInertia(mass, inertia);
    // With no shape to derive inertia from, mass 5 gives (5, 5, 5). Bullet reads a zero as an axis
    // that cannot turn, so torque would have no effect.
    if (!kinematic && s.children.empty()) inertia *= mass;
    // No motion state is given; FixedStep copies the poses to the transforms itself.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.compound.get(), inertia);
    info.m_startWorldTransform = Pose(bodyPos, bodyRot);
    info.m_friction = friction;
    info.m_restitution = restitution;
    // Bullet multiplies velocity by (1 - damping)^dt, so this form gives exp(-drag * dt). Drag 1
    // becomes damping 0.632, which leaves 0.368 of the speed after one second however the time is
    // cut into steps.
    info.m_linearDamping = 1.0f - std::exp(-b->drag());
    info.m_angularDamping = 1.0f - std::exp(-b->angularDrag());
    s.rb = std::make_unique<btRigidBody>(info);
    s.rb->setUserPointer(static_cast<Component*>(b));
    s.rb->setUserIndex(kBodyOwner);
    s.rb->setInterpolationWorldTransform(info.m_startWorldTransform);
    const RigidbodyConstraints k = b->constraints();
    // Bullet multiplies motion along or about each axis by its factor, so a frozen axis gets 0 and
    // a free one 1.
    auto free = [k](RigidbodyConstraints c) { return HasConstraint(k, c) ? 0.0f : 1.0f; };
    if (kinematic) {
        // Not kept awake: every move (a teleport, MovePosition) wakes it, so one
        // left still falls asleep like a resting body and stops costing a step.
        s.rb->setCollisionFlags(s.rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        s.rb->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                        free(RigidbodyConstraints::FreezePositionY),
                                        free(RigidbodyConstraints::FreezePositionZ)));
        s.rb->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                         free(RigidbodyConstraints::FreezeRotationY),
                                         free(RigidbodyConstraints::FreezeRotationZ)));
        s.rb->setLinearVelocity(Bt(linear));
        s.rb->setAngularVelocity(Bt(angular));
        // Swept tests for anything that could cross its own size in a step.
        if (!s.children.empty()) {
            btVector3 lo, hi;
            s.compound->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 size = hi - lo;
            // The thinnest side decides. At 0.2 the sweep starts once a step moves the body more
            // than 0.1, and it uses a sphere of radius 0.08, which fits inside the shape's bounds.
            const float smallest = float(std::min({size.x(), size.y(), size.z()}));
            s.rb->setCcdMotionThreshold(smallest * 0.5f);
            s.rb->setCcdSweptSphereRadius(smallest * 0.4f);
        }
    }
    // Added after the flags are set, because Bullet picks the collision group from them.
    m.world.addRigidBody(s.rb.get());
    if (!kinematic) {
        // Must follow addRigidBody, which writes the world's gravity into dynamic bodies. The flag
        // keeps later world-wide gravity changes away from a body that does not use it.
        if (b->useGravity()) {
            s.rb->setGravity(Bt(gravity));
        } else {
            s.rb->setFlags(s.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            s.rb->setGravity(btVector3(0, 0, 0));
        }
    }
    s.stamp = t->changeStamp();
    s.dirty = false;
}

// Rebuilds what is dirty, colliders first: detaching and attaching them changes the child lists
// and marks the bodies concerned, so each body is then built once with its final children.
static void ApplyStructure(PhysicsSystem::Impl& m, const Vector3& gravity) {
    if (!m.structureDirty) return;
    m.structureDirty = false;
    // Makes the cached contact tests stale, since a new object may get the address of one just
    // freed.
    ++m.generation;
    for (auto& s : m.colliders) {
        if (!s->dirty) continue;
        s->dirty = false;
        // Detach comes first because AttachCollider replaces the shape, and by then neither an
        // object nor a compound may point to the old one.
        Detach(m, *s);
        AttachCollider(m, *s);
    }
    for (auto& b : m.bodies)
        if (b->dirty || !b->rb) BuildBody(m, *b, gravity);
    m.syncedStamp = 0; // fresh objects: check every pose once
}

// ---------------------------------------------------------------- sync

void PhysicsSystem::SyncTransforms() {
    Impl& m = *impl_;
    ApplyStructure(m, gravity_);
    const std::uint64_t now = Transform::lastChangeStamp();
    if (now == m.syncedStamp) return;
    for (auto& sp : m.colliders) {
        ColliderSlot& s = *sp;
        const Transform* t = s.collider->transform();
        const std::uint64_t stamp = t->changeStamp();
        // An empty mesh has no shape and nothing to move.
        if (stamp == s.stamp || !s.shape) continue;
        s.stamp = stamp;
        Vector3 pos, scale;
        Quaternion rot;
        ColliderPose(s.collider, pos, rot, scale);
        if (scale != s.scale) {
            // New dimensions need a new shape (and a rebuilt body around it).
            s.dirty = true;
            m.structureDirty = true;
            continue;
        }
        if (s.object) {
            const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
            // The old bounds are copied before updateSingleAabb overwrites them. A floor moved
            // from x 0..1 to x 5..6 therefore wakes sleepers anywhere in 0..6.
            btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
            s.object->setWorldTransform(Pose(pos, rot));
            m.world.updateSingleAabb(s.object.get());
            // Bodies asleep on or against it (where it was or is now) must notice.
            if (s.object->hasContactResponse()) {
                lo.setMin(proxy->m_aabbMin);
                hi.setMax(proxy->m_aabbMax);
                WakeBodiesIn(m, lo, hi);
            }
        }
    }
    // A change of scale found above is applied at once, so that the caller's step or query already
    // sees the new shape.
    if (m.structureDirty) ApplyStructure(m, gravity_);
    for (auto& bp : m.bodies) {
        BodySlot& s = *bp;
        const Transform* t = s.body->transform();
        const std::uint64_t stamp = t->changeStamp();
        // FixedStep records the stamp of the poses it writes, so a difference here means the
        // transform was changed by something else.
        if (stamp == s.stamp || !s.rb) continue;
        s.stamp = stamp;
        // Moved by hand: teleport, keeping the velocity.
        const btTransform pose = Pose(t->position(), t->rotation());
        s.rb->setWorldTransform(pose);
        // Bullet works out a kinematic body's velocity from the distance between these two poses.
        // Setting both keeps the jump from counting as motion that would fling other bodies away.
        s.rb->setInterpolationWorldTransform(pose);
        s.rb->activate(true);
        // The step refreshes bounds of active objects, but a query may come before it.
        m.world.updateSingleAabb(s.rb.get());
    }
    m.syncedStamp = Transform::lastChangeStamp();
}

// ---------------------------------------------------------------- step

namespace {

struct OverlapCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Child indices of the second object that touch the first.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* target = nullptr;
    std::uint64_t childMask = 0; // bit per compound child (first 64)
    bool any = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are merely close; a positive distance is a gap and not a
        // touch.
        if (cp.getDistance() > 0) return 0;
        any = true;
        // Bullet may hand over the two objects in either order, so the side is chosen by comparing
        // with the target. Its index is the compound child, and child 3 sets bit value 8.
        const btCollisionObjectWrapper* w = w0->getCollisionObject() == target ? w0 : w1;
        const int index = w->m_index;
        if (index >= 0 && index < 64) childMask |= std::uint64_t(1) << index;
        return 0;
    }
};

// The counter rises when a compound's children change, which the shape's address alone would not
// show.
int Revision(const btCollisionShape* shape) {
    return shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getUpdateRevision() : 0;
}

// The trigger's contacts with `other` (any, and the compound children touched),
// tested anew only when either moved or changed since the last test.
bool TestContact(PhysicsSystem::Impl& m, btCollisionObject* trigger, const btCollisionObject* other,
                 std::uint64_t& childMask) {
    // A pair seen for the first time gets a default entry with generation 0. The system's count
    // starts at 1, so such an entry never passes for a valid result.
    PhysicsSystem::Impl::ContactTest& t = m.contactTests[{trigger, other}];
    const btCollisionShape* ts = trigger->getCollisionShape();
    const btCollisionShape* os = other->getCollisionShape();
    const bool same = t.generation == m.generation && t.triggerShape == ts && t.otherShape == os &&
                      t.triggerRevision == Revision(ts) && t.otherRevision == Revision(os) &&
                      t.triggerPose == trigger->getWorldTransform() &&
                      t.otherPose == other->getWorldTransform();
    t.step = m.triggerStep;
    if (!same) {
        ContactCollector cb;
        cb.target = other;
        m.world.contactPairTest(trigger, const_cast<btCollisionObject*>(other), cb);
        t.triggerPose = trigger->getWorldTransform();
        t.otherPose = other->getWorldTransform();
        t.triggerShape = ts;
        t.otherShape = os;
        t.triggerRevision = Revision(ts);
        t.otherRevision = Revision(os);
        t.generation = m.generation;
        t.any = cb.any;
        t.childMask = cb.childMask;
    }
    childMask = t.childMask;
    return t.any;
}

} // namespace

void PhysicsSystem::FixedStep(float dt) {
    if (dt <= 0) return;
    Impl& m = *impl_;
    // Gives each registered body its Bullet body and takes over moves made since the last step,
    // before commands are applied on top.
    SyncTransforms();

    // Pending commands of the bodies.
    for (auto& bp : m.bodies) {
        BodySlot& s = *bp;
        Rigidbody* b = s.body;
        if (!s.rb) continue;
        // Read before the flags are cleared below, because the kinematic case is still needed at
        // the end of the loop.
        const bool moves = b->hasMovePosition_ || b->hasMoveRotation_;
        if (moves) {
            btTransform pose = s.rb->getWorldTransform();
            if (b->hasMovePosition_) pose.setOrigin(Bt(b->movePosition_));
            if (b->hasMoveRotation_) pose.setRotation(Bt(b->moveRotation_));
            s.rb->setWorldTransform(pose);
            // A kinematic body sweeps from its last pose (Bullet derives its
            // velocity); a dynamic one is placed.
            if (!b->isKinematic()) s.rb->setInterpolationWorldTransform(pose);
            s.rb->activate(true);
            b->hasMovePosition_ = b->hasMoveRotation_ = false;
        }
        if (!b->isKinematic()) {
            if (b->force_ != Vector3(0)) s.rb->applyCentralForce(Bt(b->force_));
            if (b->torque_ != Vector3(0)) s.rb->applyTorque(Bt(b->torque_));
            if (b->impulse_ != Vector3(0)) s.rb->applyCentralImpulse(Bt(b->impulse_));
            if (b->angularImpulse_ != Vector3(0)) s.rb->applyTorqueImpulse(Bt(b->angularImpulse_));
        }
        // Cleared for kinematic bodies too, or forces gathered meanwhile would all act at once
        // when the body turns dynamic.
        b->force_ = b->torque_ = b->impulse_ = b->angularImpulse_ = Vector3(0);
        if (moves && b->isKinematic()) s.stamp = ~std::uint64_t(0); // write the pose back below
    }

    t_stepping = this;
    // With 0 substeps Bullet takes a single step of exactly dt, without its own time accumulator
    // or interpolation. t_stepping is set just around the call so that LayerNearCallback filters
    // by this system's matrix.
    m.world.stepSimulation(dt, 0, dt);
    t_stepping = nullptr;

    // Dynamic bodies (and kinematic ones that were moved) write their pose back.
    for (auto& bp : m.bodies) {
        BodySlot& s = *bp;
        if (!s.rb) continue;
        const bool kinematicMoved = s.body->isKinematic() && s.stamp == ~std::uint64_t(0);
        // Sleeping bodies have not moved, and for a kinematic body without a move command the
        // transform is the source of the pose, so neither is written.
        if (!kinematicMoved && (s.body->isKinematic() || !s.rb->isActive())) continue;
        Transform* t = s.body->transform();
        const btTransform& pose = s.rb->getWorldTransform();
        t->SetPosition(Gl(pose.getOrigin()));
        t->SetRotation(Gl(pose.getRotation()));
        // Writing the pose changed the stamp. Unless it is noted, the next sync would take the
        // write for a move by hand and teleport and wake the body each step, so it could never
        // fall asleep.
        s.stamp = t->changeStamp();
        // The compound carries its children along; only their stamps need catching up.
        for (Collider* c : s.children)
            m.SlotOf(c).stamp = c->transform()->changeStamp();
    }
    // Triggers riding on bodies follow before overlaps are tested.
    SyncTransforms();
    UpdateTriggers();
}

// Gathers the overlapping pairs of this step, compares them with the last step's and sends
// messages for the differences. Handlers run at the very end, when the slots and lists are no
// longer being walked.
void PhysicsSystem::UpdateTriggers() {
    Impl& m = *impl_;
    m.scratch.clear();
    // Tests of pairs no longer near each other are let go now and then.
    if (++m.triggerStep % 64 == 0)
        std::erase_if(m.contactTests, [&m](const auto& kv) { return kv.second.step + 64 < m.triggerStep; });
    OverlapCollector collect;
    collect.out = &m.candidates;
    for (Collider* trigger : m.triggers) {
        ColliderSlot& ts = m.SlotOf(trigger);
        if (!ts.object) continue;
        btCollisionObject* tobj = ts.object.get();
        const int tlayer = trigger->gameObject()->layer();
        m.candidates.clear();
        const btBroadphaseProxy* proxy = tobj->getBroadphaseHandle();
        // Finds objects whose boxes overlap the trigger's box, which is cheap but rough;
        // TestContact decides on the real shapes.
        m.broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, collect);
        for (const btCollisionObject* o : m.candidates) {
            if (o == tobj) continue;
            if (o->getUserIndex() == kColliderOwner) {
                Collider* other = static_cast<Collider*>(static_cast<Component*>(o->getUserPointer()));
                ColliderSlot& os = m.SlotOf(other);
                // Two triggers find each other, so the one with the lower serial reports the pair.
                // Serials 3 and 8 are stored once, as (3, 8).
                if (other->isTrigger() && other->serial() < trigger->serial()) continue; // found from there
                if (!ts.body && !os.body) continue; // two still colliders never meet
                if (ts.body && ts.body == os.body) continue;
                // Checked here because these tests do not pass through LayerNearCallback.
                if (!LayersCollide(tlayer, other->gameObject()->layer())) continue;
                std::uint64_t childMask = 0;
                if (TestContact(m, tobj, o, childMask))
                    m.scratch.push_back({trigger->serial(), other->serial(), trigger, other});
            } else {
                Rigidbody* body = static_cast<Rigidbody*>(static_cast<Component*>(o->getUserPointer()));
                // A trigger does not report the body it rides on.
                if (body == ts.body) continue;
                BodySlot& bs = m.SlotOf(body);
                std::uint64_t childMask = 0;
                if (!TestContact(m, tobj, o, childMask)) continue;
                // The compound is tested as a whole and its touched children are reported one by
                // one, each with its own layer. Mask 5 stands for children 0 and 2.
                for (std::size_t i = 0; i < bs.children.size() && i < 64; ++i) {
                    if (!(childMask & (std::uint64_t(1) << i))) continue;
                    Collider* other = bs.children[i];
                    if (!LayersCollide(tlayer, other->gameObject()->layer())) continue;
                    m.scratch.push_back({trigger->serial(), other->serial(), trigger, other});
                }
            }
        }
    }
    // Sorting brings duplicates together for unique and puts the list in the order that the
    // comparison below needs.
    std::sort(m.scratch.begin(), m.scratch.end());
    m.scratch.erase(std::unique(m.scratch.begin(), m.scratch.end()), m.scratch.end());

    // Differences against the last step, in pair order: exits first, then enters.
    struct Pending {
        // References rather than plain pointers, because an earlier handler may destroy a collider
        // that a later event names.
        Ref<Collider> trigger, other;
        bool enter;
    };
    std::vector<Pending> events;
    {
        std::size_t i = 0, j = 0;
        const auto& prev = m.pairs;
        const auto& cur = m.scratch;
        std::vector<Pending> enters;
        // Walks both sorted lists side by side. From (1, 4), (2, 5) to (1, 4), (3, 6), the shared
        // pair gives no event, (2, 5) gives an exit and (3, 6) an enter.
        while (i < prev.size() || j < cur.size()) {
            if (j == cur.size() || (i < prev.size() && prev[i] < cur[j])) {
                events.push_back({prev[i].trigger, prev[i].other, false});
                ++i;
            } else if (i == prev.size() || cur[j] < prev[i]) {
                enters.push_back({cur[j].trigger, cur[j].other, true});
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        for (auto& e : enters)
            events.push_back(std::move(e));
    }
    // Done before delivery: a handler that disables a collider makes RemoveCollider erase its
    // pairs from m.pairs, which must already be the new list.
    m.pairs.swap(m.scratch);
    for (const Pending& e : events)
        Deliver(e.trigger, e.other, e.enter);
}

// Sends one event to the objects of both colliders and of the bodies they move with, each being
// told of the collider on the opposite side.
void PhysicsSystem::Deliver(const Ref<Collider>& a, const Ref<Collider>& b, bool enter) {
    auto live = [&] { return a && b && a->inWorld() && b->inWorld(); };
    if (!live()) return;
    struct Target {
        Ref<GameObject> object;
        Ref<Collider> other;
    };
    Target targets[4];
    int count = 0;
    auto add = [&](GameObject* go, const Ref<Collider>& other) {
        if (!go) return;
        // A collider often sits on the same object as its Rigidbody and must not cause two
        // messages there. A static trigger and such a ball give two targets, not three.
        for (int i = 0; i < count; ++i)
            if (targets[i].object.get() == go && targets[i].other == other) return;
        targets[count++] = {go, other};
    };
    Rigidbody* ab = a->attachedRigidbody();
    Rigidbody* bb = b->attachedRigidbody();
    add(a->gameObject(), b);
    if (ab) add(ab->gameObject(), b);
    add(b->gameObject(), a);
    if (bb) add(bb->gameObject(), a);
    for (int t = 0; t < count; ++t) {
        // Goes by index and reads the size anew each time, since a handler may add or remove
        // components and would invalidate an iterator.
        for (std::size_t i = 0;; ++i) {
            if (!live()) return; // a handler took one of them out of the world
            GameObject* go = targets[t].object.get();
            if (!go || i >= go->components().size()) break;
            Component* c = go->components()[i].get();
            if (!c->isActiveAndEnabled() || c->pendingDestroy()) continue;
            Collider& other = *targets[t].other.get();
            if (enter)
                c->OnTriggerEnter(other);
            else
                c->OnTriggerExit(other);
        }
    }
}

// ---------------------------------------------------------------- queries

namespace {

struct RayCandidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    RayCandidates(const btVector3& from, const btVector3& to) {
        btVector3 dir = to - from;
        m_rayDirectionInverse[0] = dir[0] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[0];
        m_rayDirectionInverse[1] = dir[1] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[1];
        m_rayDirectionInverse[2] = dir[2] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[2];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = dir.dot(dir.normalized());
    }
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

} // namespace

template <class OnHit>
static void CastRay(PhysicsSystem::Impl& m, const Ray& ray, float maxDistance, int layerMask, OnHit&& onHit) {
    // An infinite reach would give 0 * infinity = NaN for the axes a ray does not move along. The
    // cut limits just the broadphase search; the collider's own test still gets maxDistance.
    const float reach = std::min(maxDistance, kQueryReach);
    const btVector3 from = Bt(ray.origin);
    const btVector3 to = Bt(ray.origin + ray.direction * reach);
    RayCandidates cb(from, to);
    m.candidates.clear();
    cb.out = &m.candidates;
    m.broadphase.rayTest(from, to, cb);
    auto test = [&](Collider* c) {
        // The & 31 keeps the shift within the width of the mask.
        if (!c->inWorld() || !(layerMask & (1 << (c->gameObject()->layer() & 31)))) return;
        RaycastHit hit;
        if (c->Raycast(ray, hit, maxDistance)) onHit(hit);
    };
    for (const btCollisionObject* o : m.candidates) {
        Component* owner = static_cast<Component*>(o->getUserPointer());
        if (o->getUserIndex() == kColliderOwner)
            test(static_cast<Collider*>(owner));
        else
            for (Collider* c : m.SlotOf(static_cast<Rigidbody*>(owner)).children)
                test(c);
    }
}

bool PhysicsSystem::Raycast(const Ray& rayIn, RaycastHit& hit, float maxDistance, int layerMask) {
    const float len = glm::length(rayIn.direction);
    // The negated tests also refuse NaN. A maxDistance of 0 is allowed.
    if (!(len > 0) || !(maxDistance >= 0)) return false;
    const Ray ray{rayIn.origin, rayIn.direction / len};
    SyncTransforms();
    bool found = false;
    CastRay(*impl_, ray, maxDistance, layerMask, [&](const RaycastHit& h) {
        // The found flag is needed because the caller's hit may hold an old distance. Equal
        // distances go to the lower serial, so the result does not hang on the order of the
        // candidates.
        if (!found || h.distance < hit.distance ||
            (h.distance == hit.distance && h.collider->serial() < hit.collider->serial())) {
            hit = h;
            found = true;
        }
    });
    return found;
}

void PhysicsSystem::RaycastAll(const Ray& rayIn, float maxDistance, int layerMask,
                               std::vector<RaycastHit>& out) {
    // Cleared before the input checks, so a refused ray leaves an empty list and not old hits.
    out.clear();
    const float len = glm::length(rayIn.direction);
    if (!(len > 0) || !(maxDistance >= 0)) return;
    const Ray ray{rayIn.origin, rayIn.direction / len};
    SyncTransforms();
    CastRay(*impl_, ray, maxDistance, layerMask, [&](const RaycastHit& h) { out.push_back(h); });
    // Uses the same order as Raycast, distance and then serial, so the first entry is the hit that
    // Raycast would choose.
    std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance != y.distance ? x.distance < y.distance
                                        : x.collider->serial() < y.collider->serial();
    });
}

} // namespace engine
