/*
 * Ties scene components to the physics world. A rigidbody or collider reports to the system when
 * enabled, and the system makes the body or shape for it; a collider with no rigidbody to hang on
 * gets a static body of its own. Each fixed step pushes changed transforms into the world, steps
 * it, writes the moved bodies back and then calls the receiver components. Transform versions,
 * stored at each sync, tell the game's moves from the simulation's. Shapes carry component ids
 * rather than pointers, and these are looked up again when events are delivered.
 */
#include "platform/physics2d/Bodies2D.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Registry.h"
#include "platform/core/Module.h"

namespace engine::physics2d {
namespace {

// Turns the x axis and measures where it points in the xy plane, so a tilt about x or y is
// flattened into the angle. The result lies between -pi and pi.
float AngleOf(const Quat& q) {
    const Vec3 r = q * Vec3(1, 0, 0);
    return std::atan2(r.y, r.x);
}

Quat QuatOfAngle(float a) {
    return glm::angleAxis(a, Vec3(0, 0, 1));
}

/// World frame of a body: the object's x, y and angle about z, without scale.
Mat4 BodyFrame(const Transform& t) {
    const Vec3 p = t.Position();
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(p.x, p.y, 0.0f));
    return glm::rotate(m, AngleOf(t.Rotation()), Vec3(0, 0, 1));
}

// The 1 in w makes the matrix's translation count; z is dropped.
Vec2 Apply(const Mat4& m, Vec2 p) {
    const Vec4 r = m * Vec4(p, 0.0f, 1.0f);
    return Vec2(r.x, r.y);
}

// Fills the gap with the last element, so the list does not keep its order. An item that is not in
// the list is ignored.
template <class T>
void SwapRemove(std::vector<T*>& v, T* item) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

// Receivers that are switched off count too. Attach asks this once, when it makes the shape: a
// receiver added later counts only after the collider is attached again.
bool HasCollisionReceiver(const GameObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<CollisionReceiver2D*>(c.get())) return true;
    return false;
}

// The colliders of o and of the objects below it, down to the next rigidbody's.
void CollectOwnColliders(GameObject& o, std::vector<Collider2D*>& out) {
    o.GetComponents(out);
    for (Transform* c : o.transform().Children())
        if (!c->gameObject().GetComponent<Rigidbody2D>()) CollectOwnColliders(c->gameObject(), out);
}

// The bodies and colliders that o and the objects below it (active or not) bring to life: a
// rigidbody's, and a static one of its own for a collider with no rigidbody above it.
void CountPhysics(GameObject& o, bool underBody, int& bodies, int& colliders) {
    // Passed by value, so a rigidbody covers the colliders of its own object and below, but not
    // those of a sibling. A rigidbody with two colliders counts as 1 body and 2 colliders; the
    // same two without it count as 2 and 2.
    underBody = underBody || o.GetComponent<Rigidbody2D>();
    for (auto& c : o.components()) {
        const bool collider = dynamic_cast<Collider2D*>(c.get()) != nullptr;
        colliders += collider;
        bodies += dynamic_cast<Rigidbody2D*>(c.get()) != nullptr || (collider && !underBody);
    }
    for (Transform* c : o.transform().Children())
        CountPhysics(c->gameObject(), underBody, bodies, colliders);
}

}  // namespace

// ------------------------------------------------------------------ system

Physics2DSystem::Physics2DSystem(const WorldDef& def) : world_(def) {
    order = 0;
}

Physics2DSystem::~Physics2DSystem() {
    // Components that outlive the system (it was removed) stop reaching it.
    for (Rigidbody2D* rb : bodies_) rb->system_ = nullptr;
    for (auto& [id, c] : colliders_) c->system_ = nullptr;
}

Physics2DSystem& Install(Engine& e, const Physics2DDef& def) {
    RegisterPhysics2DTypes();
    return AddSystemOnce<Physics2DSystem>(e, def);
}

Physics2DSystem& Physics2DSystem::Of(Engine& engine) {
    return InstalledSystem<Physics2DSystem>(engine, "physics2d::Install");
}

// Grows the containers ahead of time for copies that are about to be created. For 100 copies of a
// template with one rigidbody and two colliders, the world is asked for 100 bodies and 200
// colliders.
void Physics2DSystem::ReserveFor(GameObject& templ, int copies) {
    if (copies <= 0) return;
    int bodies = 0, colliders = 0;
    CountPhysics(templ, false, bodies, colliders);
    if (bodies + colliders == 0) return;
    world_.Reserve(copies * bodies, copies * colliders);
    const auto moreBodies = static_cast<std::size_t>(copies) * static_cast<std::size_t>(bodies);
    const auto moreColliders =
        static_cast<std::size_t>(copies) * static_cast<std::size_t>(colliders);
    colliders_.reserve(colliders_.size() + moreColliders);
    // Stock counts blocks that are free, so it takes only the additional number, where the reserve
    // calls take the total.
    colliderNodes_.Stock(moreColliders);
    bodies_.reserve(bodies_.size() + moreBodies);
    bySlot_.reserve(bySlot_.size() + moreBodies);
    triggerCopy_.reserve(colliders_.size() + moreColliders);  // as many as the world's list
    // Holds the colliders of one body at a time, so the number of copies does not matter here.
    scratchColliders_.reserve(static_cast<std::size_t>(colliders));
}

// Null for an id that is not in the table, such as that of a collider destroyed after the event
// was recorded.
Collider2D* Physics2DSystem::ColliderOf(std::uint64_t userData) const {
    auto it = colliders_.find(userData);
    return it == colliders_.end() ? nullptr : it->second;
}

Collider2D* Physics2DSystem::OverlapPoint(Vec2 point, std::uint32_t layerMask) const {
    ShapeId s = world_.OverlapPoint(point, layerMask);
    return s.IsNull() ? nullptr : ColliderOf(world_.GetUserData(s));
}

// Makes the body from the component's fields, then hangs the colliders on it, then applies what
// was asked for while there was no body. A rigidbody that has its body already is left as it is.
void Physics2DSystem::CreateBody(Rigidbody2D& rb) {
    if (!rb.body_.IsNull()) return;
    const Transform& t = rb.transform();
    BodyDef def;
    def.type = rb.bodyType == BodyKind::Dynamic     ? BodyType::Dynamic
               : rb.bodyType == BodyKind::Kinematic ? BodyType::Kinematic
                                                    : BodyType::Static;
    const Vec3 p = t.Position();
    def.position = Vec2(p.x, p.y);
    def.angle = AngleOf(t.Rotation());
    def.gravityScale = rb.gravityScale;
    def.linearDamping = rb.linearDrag;
    def.angularDamping = rb.angularDrag;
    def.fixedRotation = rb.fixedRotation;
    def.bullet = rb.continuous;
    def.enabled = rb.simulated_;
    def.userData = static_cast<std::uint64_t>(rb.Id());
    if (rb.hasPendingVelocity_) def.linearVelocity = rb.pendingVelocity_;
    rb.body_ = world_.CreateBody(def);
    // Remembered now, so that the next SyncToWorld does not place the body a second time.
    rb.syncedVersion_ = t.Version();
    bodies_.push_back(&rb);
    // Ids count from 1, so index1 = 1 is slot 0. The world gives a destroyed body's slot to a
    // later one, which is why SyncFromWorld compares the whole id as well.
    const std::size_t slot = rb.body_.index1 - 1;
    if (slot >= bySlot_.size()) bySlot_.resize(slot + 1, nullptr);
    bySlot_[slot] = &rb;
    // Colliders below this body that were waiting for it, or were static until now.
    // The list is kept between calls (a body a droplet); a call made from inside this one
    // finds it taken and makes its own.
    std::vector<Collider2D*> cols = std::move(scratchColliders_);
    cols.clear();
    CollectOwnColliders(rb.gameObject(), cols);
    for (Collider2D* c : cols) {
        // One that is not running yet is attached by its own Enabled.
        if (!c->IsRunning()) continue;
        // Detach comes first: it removes a static body the collider may have had until now, and
        // Attach builds nothing for a collider that still has a shape.
        Detach(*c);
        Attach(*c);
    }
    scratchColliders_ = std::move(cols);
    // After the shapes, because an impulse turns into velocity by the mass the body has at that
    // moment.
    if (rb.pendingForce_ != Vec2(0)) world_.ApplyForce(rb.body_, rb.pendingForce_);
    if (rb.pendingImpulse_ != Vec2(0)) world_.ApplyLinearImpulse(rb.body_, rb.pendingImpulse_);
    rb.pendingForce_ = rb.pendingImpulse_ = Vec2(0);
    rb.hasPendingVelocity_ = false;
}

// Keeps attachedColliders_ equal to the number of colliders whose attached_ points at that
// rigidbody. DestroyBody relies on the count, so attached_ must not be set past this method; the
// early return keeps a repeated call from counting twice.
void Physics2DSystem::SetAttached(Collider2D& c, Rigidbody2D* rb) {
    if (c.attached_ == rb) return;
    if (c.attached_) --c.attached_->attachedColliders_;
    if (rb) ++rb->attachedColliders_;
    c.attached_ = rb;
}

void Physics2DSystem::DestroyBody(Rigidbody2D& rb) {
    if (rb.body_.IsNull()) return;
    // Shapes go with the body; the colliders wait for the body to come back. They sit below
    // its object, unless one was moved elsewhere since it was attached: only then are all
    // colliders looked through (a droplet leaving play must not cost a walk over the flood).
    std::vector<Collider2D*> cols = std::move(scratchColliders_);
    cols.clear();
    CollectOwnColliders(rb.gameObject(), cols);
    for (Collider2D* c : cols) {
        // Passes over colliders that wait, or that have a static body of their own.
        if (c->attached_ != &rb) continue;
        SetAttached(*c, nullptr);
        // The null shape is what lets Attach build a new one later.
        c->shape_ = {};
    }
    scratchColliders_ = std::move(cols);
    // Whatever is still counted sits elsewhere in the scene. With 3 attached and 2 found below the
    // object, the count is 1 and the whole table is walked.
    if (rb.attachedColliders_ > 0) {
        for (auto& [id, c] : colliders_) {
            if (c->attached_ != &rb) continue;
            SetAttached(*c, nullptr);
            c->shape_ = {};
        }
    }
    world_.DestroyBody(rb.body_);
    // Needs the index, so it comes before body_ is cleared.
    bySlot_[rb.body_.index1 - 1] = nullptr;
    rb.body_ = {};
    SwapRemove(bodies_, &rb);
}

// Enters the collider in the table and gives it a shape if it has none. It then either waits for
// its rigidbody, gets a shape on the rigidbody's body, or gets a static body of its own.
void Physics2DSystem::Attach(Collider2D& c) {
    c.system_ = this;  // its body may attach it before its own Enabled runs
    colliders_[static_cast<std::uint64_t>(c.Id())] = &c;
    if (!c.shape_.IsNull()) return;
    Rigidbody2D* rb = c.gameObject().GetComponentAbove<Rigidbody2D>();
    // A rigidbody that is switched off is not waited for: the collider becomes static below, and
    // CreateBody moves it over once the rigidbody comes on.
    if (rb && rb->IsRunning() && rb->body_.IsNull()) return;  // its Enabled attaches us
    ShapeDef def;
    def.friction = c.friction;
    def.restitution = c.bounciness;
    def.density = c.density;
    def.isSensor = c.isTrigger;
    // Clamped to the 32 layers that a 32-bit mask can name: 40 becomes 31 and -1 becomes 0.
    def.layer = static_cast<std::uint8_t>(std::clamp(c.gameObject().layer(), 0, 31));
    def.userData = static_cast<std::uint64_t>(c.Id());
    // Only objects that listen ask for collision events (droplet on droplet would flood).
    def.enableContactEvents =
        HasCollisionReceiver(c.gameObject()) || (rb && HasCollisionReceiver(rb->gameObject()));
    Transform& ct = c.transform();
    // A body Box2D refused (made inside a step) gets no shape.
    const auto make = [&](BodyId body, const Mat4& toBody) {
        return World::Of(body) ? c.MakeShape(body, def, toBody) : ShapeId{};
    };
    if (rb && !rb->body_.IsNull()) {
        SetAttached(c, rb);
        // Goes from collider space to the world and on into the body's frame. BodyFrame leaves out
        // scale, so scale stays in the matrix and ends up in the shape's size. With nothing
        // rotated, a collider object at x = 5 scaled by 2, under a body at x = 3, gets an offset
        // of 2 and a scale of 2.
        c.shape_ = make(rb->body_, glm::inverse(BodyFrame(rb->transform())) * ct.LocalToWorld());
    } else {
        BodyDef bd;
        bd.type = BodyType::Static;
        const Vec3 p = ct.Position();
        bd.position = Vec2(p.x, p.y);
        bd.angle = AngleOf(ct.Rotation());
        bd.userData = def.userData;
        c.ownBody_ = world_.CreateBody(bd);
        c.shape_ = make(c.ownBody_, glm::inverse(BodyFrame(ct)) * ct.LocalToWorld());
        c.syncedVersion_ = ct.Version();
        // SyncToWorld watches this list, as no rigidbody carries the collider's moves.
        statics_.push_back(&c);
    }
}

// Undoes Attach except for the table entry, which stays until Destroying, so that an event coming
// out after the collider was switched off still finds it. A static body takes its shape along;
// DestroyShape is for a shape on a rigidbody's body, which lives on.
void Physics2DSystem::Detach(Collider2D& c) {
    if (!c.ownBody_.IsNull()) {
        world_.DestroyBody(c.ownBody_);
        c.ownBody_ = {};
        SwapRemove(statics_, &c);
    } else if (!c.shape_.IsNull()) {
        world_.DestroyShape(c.shape_);
    }
    c.shape_ = {};
    SetAttached(c, nullptr);
}

// Pushes only transforms whose version differs from the stored one. SyncFromWorld stores the
// version after its own writes, so the simulation's moves do not come back here as moves of the
// game.
void Physics2DSystem::SyncToWorld(float dt) {
    for (Rigidbody2D* rb : bodies_) {
        // A body switched off takes its place when switched on again (SetSimulated): still
        // water moves hundreds of them a step, and none of those moves touches anything.
        if (!rb->simulated_ && rb->bodyType != BodyKind::Kinematic) continue;
        const Transform& t = rb->transform();
        if (t.Version() == rb->syncedVersion_) {
            // Set only where this method gave the body its velocity, so a kinematic body that got
            // one through SetVelocity alone keeps moving.
            if (rb->driven_) {
                // A kinematic body moved by its transform stops when the transform does.
                world_.SetLinearVelocity(rb->body_, Vec2(0));
                world_.SetAngularVelocity(rb->body_, 0);
                rb->driven_ = false;
            }
            continue;
        }
        const Vec3 p = t.Position();
        const float a = AngleOf(t.Rotation());
        // With no time to spread the move over, a kinematic body is placed directly like the
        // others.
        if (rb->bodyType == BodyKind::Kinematic && dt > 0) {
            // Move over the step instead of teleporting, so what it pushes is pushed.
            const Vec2 cur = world_.GetPosition(rb->body_);
            float da = a - world_.GetAngle(rb->body_);
            // Takes the shorter way round. From 170 to -170 degrees the plain difference is -340,
            // and the remainder is +20.
            da = std::remainder(da, 2.0f * glm::pi<float>());
            // The speed that closes the gap in exactly one step: 0.1 m in 0.02 s gives 5 m/s.
            world_.SetLinearVelocity(rb->body_, (Vec2(p.x, p.y) - cur) / dt);
            world_.SetAngularVelocity(rb->body_, da / dt);
            rb->driven_ = true;
        } else {
            world_.SetTransform(rb->body_, Vec2(p.x, p.y), a);
        }
        rb->syncedVersion_ = t.Version();
    }
    for (Collider2D* c : statics_) {
        const Transform& t = c->transform();
        if (t.Version() == c->syncedVersion_) continue;
        const Vec3 p = t.Position();
        // Only place and angle follow the transform. The shape keeps the scale it was built with
        // until the collider is attached anew.
        world_.SetTransform(c->ownBody_, Vec2(p.x, p.y), AngleOf(t.Rotation()));
        c->syncedVersion_ = t.Version();
    }
}

// Catches up on the moves that SyncToWorld skipped while the body was switched off.
void Physics2DSystem::PlaceSwitchedOn(Rigidbody2D& rb) {
    const Transform& t = rb.transform();
    if (t.Version() == rb.syncedVersion_) return;
    const Vec3 p = t.Position();
    world_.SetTransform(rb.body_, Vec2(p.x, p.y), AngleOf(t.Rotation()));
    rb.syncedVersion_ = t.Version();
}

void Physics2DSystem::SyncFromWorld() {
    // Only what the step moved: every awake body, none of the sleeping ones. Their
    // components and objects lie scattered in memory: each is asked for a few moves ahead
    // (the component first, then the object it names).
    const std::span<const BodyMove> moved = world_.MovedBodies();
    auto bodyAt = [&](std::size_t i) -> Rigidbody2D* {
        const std::size_t slot = moved[i].body.index1 - 1;
        return slot < bySlot_.size() ? bySlot_[slot] : nullptr;
    };
    // Two distances, because the second fetch has to read the component to find its transform: the
    // component is asked for 16 moves ahead, so that it has arrived when its transform is asked
    // for 8 moves ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (i + 2 * kAhead < moved.size())
            if (Rigidbody2D* ahead = bodyAt(i + 2 * kAhead)) __builtin_prefetch(ahead);
        if (i + kAhead < moved.size())
            if (Rigidbody2D* ahead = bodyAt(i + kAhead)) __builtin_prefetch(&ahead->transform());
        const BodyMove& m = moved[i];
        const std::size_t slot = m.body.index1 - 1;
        Rigidbody2D* rb = slot < bySlot_.size() ? bySlot_[slot] : nullptr;
        // The id differs when the slot has gone to another body since; such a move must not reach
        // the new owner.
        if (!rb || rb->body_ != m.body || rb->bodyType == BodyKind::Static) continue;
        Transform& t = rb->transform();
        // The simulation knows no depth, so the object keeps its own z.
        const float z = t.Position().z;
        t.SetPosition(Vec3(m.position.x, m.position.y, z));
        // The pair holds cosine and sine. With fixedRotation the object's rotation is left alone,
        // including a tilt about x or y that an angle about z would wipe out.
        if (!rb->fixedRotation) t.SetRotation(QuatOfAngle(std::atan2(m.rotation.y, m.rotation.x)));
        rb->syncedVersion_ = t.Version();
    }
}

namespace {
template <class R, class F>
void Deliver(GameObject& o, F&& f) {
    if (o.IsDestroyed()) return;
    const auto& comps = o.components();
    // Goes by index and asks for the size each time, because a callback may add components and so
    // move the array. Each component is checked just before its turn: one switched off by an
    // earlier receiver is not called.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->IsRunning()) continue;
        if (auto* r = dynamic_cast<R*>(c)) f(*r);
    }
}
}  // namespace

void Physics2DSystem::Dispatch() {
    // Copies: a callback may create, destroy or switch bodies and shapes. Kept buffers, so
    // that a running level allocates nothing here once they have grown.
    std::vector<TriggerEvent>& triggers = triggerCopy_;
    std::vector<CollisionEvent>& collisions = collisionCopy_;
    triggers.assign(world_.TriggerEvents().begin(), world_.TriggerEvents().end());
    collisions.assign(world_.CollisionEvents().begin(), world_.CollisionEvents().end());
    for (const TriggerEvent& e : triggers) {
        // Looked up for each event, not once for the batch, because a callback of an earlier event
        // may have removed the collider.
        Collider2D* sensor = ColliderOf(e.sensorUserData);
        Collider2D* other = ColliderOf(e.otherUserData);
        if (!sensor || !other || sensor->IsDestroyed() || other->IsDestroyed()) continue;
        const bool enter = e.phase == TriggerPhase::Enter;
        // Both sides are told, each being handed the other's collider, so a receiver may sit on
        // the area or on what enters it.
        Deliver<TriggerReceiver2D>(sensor->gameObject(), [&](TriggerReceiver2D& r) {
            enter ? r.OnAreaEntered(*other) : r.OnAreaLeft(*other);
        });
        Deliver<TriggerReceiver2D>(other->gameObject(), [&](TriggerReceiver2D& r) {
            enter ? r.OnAreaEntered(*sensor) : r.OnAreaLeft(*sensor);
        });
    }
    for (const CollisionEvent& e : collisions) {
        Collider2D* a = ColliderOf(e.userDataA);
        Collider2D* b = ColliderOf(e.userDataB);
        if (!a || !b || a->IsDestroyed() || b->IsDestroyed()) continue;
        // The same contact seen from each side: a is told about b with the normal as the event
        // gives it, and b about a with the normal reversed.
        Collision2D toA{b, a, &b->gameObject(), b->attachedRigidbody(), e.point, e.normal};
        Collision2D toB{a, b, &a->gameObject(), a->attachedRigidbody(), e.point, -e.normal};
        Deliver<CollisionReceiver2D>(a->gameObject(),
                                     [&](CollisionReceiver2D& r) { r.OnCollisionBegin(toA); });
        Deliver<CollisionReceiver2D>(b->gameObject(),
                                     [&](CollisionReceiver2D& r) { r.OnCollisionBegin(toB); });
    }
}

// While held, nothing runs, neither syncs nor events. Otherwise the order matters: transforms go
// in first so that the step sees the game's moves, and callbacks come last so that they find
// objects at their new places.
void Physics2DSystem::FixedStep(Engine&, float dt) {
    if (held_) return;
    SyncToWorld(dt);
    world_.Step(dt);
    ++steps_;
    SyncFromWorld();
    Dispatch();
}

// ------------------------------------------------------------------ rigidbody

void Rigidbody2D::Enabled() {
    system_ = &Physics2DSystem::Of(engine());
    system_->CreateBody(*this);
}
void Rigidbody2D::Disabled() {
    // Null when the system went first or Disabled has run already, so Destroying can call this a
    // second time.
    if (system_) system_->DestroyBody(*this);
    system_ = nullptr;
}
void Rigidbody2D::Destroying() {
    Disabled();
}

// Without a body (not enabled yet, or its world is gone) forces and a velocity wait for the
// next one.
void Rigidbody2D::AddForce(Vec2 force, ForceKind mode) {
    World* w = World::Of(body_);
    // Forces and impulses add up in separate sums, since the world handles them differently once
    // there is a body.
    if (!w) {
        (mode == ForceKind::Force ? pendingForce_ : pendingImpulse_) += force;
        return;
    }
    if (mode == ForceKind::Force)
        w->ApplyForce(body_, force);
    else
        w->ApplyLinearImpulse(body_, force);
}

// Gives back a velocity that is still waiting, so that a caller reads what it has set even before
// the body exists.
Vec2 Rigidbody2D::velocity() const {
    const World* w = World::Of(body_);
    if (!w) return hasPendingVelocity_ ? pendingVelocity_ : Vec2(0);
    return w->GetLinearVelocity(body_);
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    World* w = World::Of(body_);
    if (!w) {
        hasPendingVelocity_ = true;
        // The last call wins, unlike forces, which add up.
        pendingVelocity_ = v;
        return;
    }
    w->SetLinearVelocity(body_, v);
}

float Rigidbody2D::angularVelocity() const {
    const World* w = World::Of(body_);
    return w ? w->GetAngularVelocity(body_) : 0.0f;
}

// Does not wait for a body as SetVelocity does: without one the call has no effect.
void Rigidbody2D::SetAngularVelocity(float omega) {
    if (World* w = World::Of(body_)) w->SetAngularVelocity(body_, omega);
}

void Rigidbody2D::SetSimulated(bool on) {
    // Kept even without a body, since CreateBody reads it when it makes one.
    simulated_ = on;
    World* w = World::Of(body_);
    if (!w) return;
    // Placed before it is enabled, so that it does not come to life at the old place and touch
    // things there. Kinematic bodies are left out because SyncToWorld handles them even while they
    // are off.
    if (on && system_ && bodyType != BodyKind::Kinematic) system_->PlaceSwitchedOn(*this);
    w->SetEnabled(body_, on);
}

bool Rigidbody2D::IsAwake() const {
    const World* w = World::Of(body_);
    return w && w->IsAwake(body_);
}

// ------------------------------------------------------------------ colliders

void Collider2D::Enabled() {
    if (!system_) system_ = &Physics2DSystem::Of(engine());
    system_->Attach(*this);
}
void Collider2D::Disabled() {
    // system_ is kept here, unlike a rigidbody's: Destroying still needs it to take the collider
    // out of the table.
    if (system_) system_->Detach(*this);
}
void Collider2D::Destroying() {
    if (auto* s = system_) {
        s->Detach(*this);
        // From here on, events that name this id are dropped by Dispatch.
        s->colliders_.erase(static_cast<std::uint64_t>(Id()));
    }
}

// Destroys the shape and makes it again, which is how changed fields such as size, friction or the
// trigger flag take effect. Without a system there is nothing to replace; the fields are read at
// the first Attach.
void Collider2D::Rebuild() {
    auto* s = system_;
    if (!s) return;
    // A collider switched on with nothing to build (an empty path) has no shape yet: it
    // gets one as soon as it has something to build.
    if (shape_.IsNull() && !IsRunning()) return;
    s->Detach(*this);
    s->Attach(*this);
}

AABB Collider2D::bounds() const {
    const World* w = World::Of(shape_);
    return w ? w->GetAABB(shape_) : AABB{};
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    const World* w = World::Of(shape_);
    return w && w->TestPoint(shape_, point);
}

ShapeId CircleCollider2D::MakeShape(BodyId body, const ShapeDef& def, const Mat4& toBody) {
    const Vec3 sx = Vec3(toBody[0]), sy = Vec3(toBody[1]);
    // A circle cannot turn into an ellipse, so the larger of the two axis scales counts: radius
    // 0.5 under a scale of (2, 3) becomes 1.5.
    const float scale = std::max(glm::length(sx), glm::length(sy));
    Circle c;
    c.center = Apply(toBody, offset);
    c.radius = radius * scale;
    return World::Of(body)->CreateCircle(body, def, c);
}

void CircleCollider2D::SetRadius(float r) {
    radius = r;
    Rebuild();
}

ShapeId BoxCollider2D::MakeShape(BodyId body, const ShapeDef& def, const Mat4& toBody) {
    const Vec3 ax = Vec3(toBody[0]), ay = Vec3(toBody[1]);
    Box b;
    // The lengths of the matrix columns are the scales along the box's own axes: size (2, 1) under
    // a scale of (3, 2) gives half extents of (3, 1).
    b.halfExtents = Vec2(size.x * 0.5f * glm::length(ax), size.y * 0.5f * glm::length(ay));
    b.center = Apply(toBody, offset);
    // Taken from the x axis alone. The shape remains a rectangle even where the matrix shears.
    b.angle = std::atan2(ax.y, ax.x);
    return World::Of(body)->CreateBox(body, def, b);
}

void BoxCollider2D::SetSize(Vec2 s) {
    size = s;
    Rebuild();
}

ShapeId EdgeCollider2D::MakeShape(BodyId body, const ShapeDef& def, const Mat4& toBody) {
    scratch_.resize(points.size());
    // The offset is added before the matrix is applied, so it turns and scales with the object.
    for (std::size_t i = 0; i < points.size(); ++i) scratch_[i] = Apply(toBody, points[i] + offset);
    return World::Of(body)->CreateEdgeChain(body, def, scratch_);
}

// Fewer than two points are refused and the old ones stay. For an existing shape, an equal number
// of points is moved in place, while another number means a rebuild.
bool EdgeCollider2D::SetPoints(const std::vector<Vec2>& pts) {
    if (pts.size() < 2) return false;
    const bool sameCount = pts.size() == points.size();
    points = pts;
    World* w = World::Of(shape_);
    if (!w) return true;
    if (!sameCount) {
        Rebuild();
        return true;
    }
    // Must be the frame Attach built the shape in: the rigidbody's if the collider hangs on one,
    // otherwise that of its own static body. With another frame the points would land in the wrong
    // place.
    const Transform& bodyT = attachedRigidbody() ? attachedRigidbody()->transform() : transform();
    const Mat4 toBody = glm::inverse(BodyFrame(bodyT)) * transform().LocalToWorld();
    scratch_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) scratch_[i] = Apply(toBody, points[i] + offset);
    w->SetEdgePoints(shape_, scratch_);
    return true;
}

ShapeId PolygonCollider2D::MakeShape(BodyId body, const ShapeDef& def, const Mat4& toBody) {
    std::vector<Vec2> pts(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) pts[i] = Apply(toBody, points[i] + offset);
    PolygonResult r = World::Of(body)->CreatePolygon(body, def, pts);
    fit_ = r.fit;
    return r.shape;
}

// Rebuilds whatever the number of points, where an edge collider can keep its shape.
void PolygonCollider2D::SetPath(const std::vector<Vec2>& pts) {
    points = pts;
    Rebuild();
}

// ------------------------------------------------------------------ registry

void RegisterPhysics2DTypes() {
    // A field is known to the registry only if it is listed here, so a new one on the component
    // needs its own entry.
    assets::Register<Rigidbody2D>("Rigidbody2D")
        .Field("bodyType", &Rigidbody2D::bodyType)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("linearDrag", &Rigidbody2D::linearDrag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("fixedRotation", &Rigidbody2D::fixedRotation)
        .Field("continuous", &Rigidbody2D::continuous);
    // The fields of Collider2D are repeated for each of the four collider types, and only the last
    // entry is the type's own. One added to Collider2D has to go into all four lists.
    assets::Register<CircleCollider2D>("CircleCollider2D")
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("friction", &Collider2D::friction)
        .Field("bounciness", &Collider2D::bounciness)
        .Field("density", &Collider2D::density)
        .Field("offset", &Collider2D::offset)
        .Field("radius", &CircleCollider2D::radius);
    assets::Register<BoxCollider2D>("BoxCollider2D")
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("friction", &Collider2D::friction)
        .Field("bounciness", &Collider2D::bounciness)
        .Field("density", &Collider2D::density)
        .Field("offset", &Collider2D::offset)
        .Field("size", &BoxCollider2D::size);
    assets::Register<EdgeCollider2D>("EdgeCollider2D")
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("friction", &Collider2D::friction)
        .Field("bounciness", &Collider2D::bounciness)
        .Field("density", &Collider2D::density)
        .Field("offset", &Collider2D::offset)
        .Field("points", &EdgeCollider2D::points);
    assets::Register<PolygonCollider2D>("PolygonCollider2D")
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("friction", &Collider2D::friction)
        .Field("bounciness", &Collider2D::bounciness)
        .Field("density", &Collider2D::density)
        .Field("offset", &Collider2D::offset)
        .Field("points", &PolygonCollider2D::points);
}

}  // namespace engine::physics2d
