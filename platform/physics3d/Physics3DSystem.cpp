/*
 * Keeps scene components and the physics world in agreement. CreateBody and Attach turn Rigidbody
 * and Collider components into adapter objects and list them by raw pointer, so ReleaseBody and
 * Detach must run before a listed component dies. Colliders carry their component's id as user
 * data, and byUserData_ leads from there back to the component for ray hits and contacts.
 * FixedStep pushes changed poses and layers in, steps, pulls dynamic poses out and then delivers
 * contacts; the syncedVersion_ stamps tell poses changed outside from those already exchanged.
 */
#include "platform/physics3d/Physics3DSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Module.h"
#include "platform/log/Log.h"
#include "platform/physics3d/Bodies3D.h"
#include "platform/physics3d/Collider3D.h"
#include "platform/physics3d/Rigidbody.h"

namespace engine::physics3d {
namespace {

/// World frame of a body or static collider: the object's position and rotation, no scale.
Mat4 OwnerFrame(const Transform& t) {
    return glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
}

template <class T>
void SwapRemove(std::vector<T*>& v, T* item) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

// Goes through 32 bits so that a negative id is not sign-extended: -1 becomes 4294967295.
std::uint64_t Key(const Component& c) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.Id()));
}

/// Scales a shape given in the object's local units by the object's scale in `toOwner`,
/// and places it there. False when the result is degenerate.
bool PlaceShape(ColliderDef& d, const Vec3& center, const Mat4& toOwner) {
    // The columns are the object's axes seen from the owner, so their lengths are the scale per
    // axis.
    const Vec3 s(glm::length(Vec3(toOwner[0])), glm::length(Vec3(toOwner[1])),
                 glm::length(Vec3(toOwner[2])));
    // Written as a negation so that a NaN scale fails too; zero must not reach the divisions
    // below.
    if (!(s.x > 0 && s.y > 0 && s.z > 0)) return false;
    const glm::mat3 axes(Vec3(toOwner[0]) / s.x, Vec3(toOwner[1]) / s.y, Vec3(toOwner[2]) / s.z);
    switch (d.shape) {
        case ShapeType::Box:
            d.halfExtents *= s;
            break;
        case ShapeType::Sphere:
            // A sphere cannot stretch, so the largest scale wins: radius 0.5 under scale (1, 2, 1)
            // becomes 1.
            d.radius *= std::max({s.x, s.y, s.z});
            break;
        case ShapeType::Capsule: {
            // Recovers the axis LocalShape turned the capsule onto: height scales along it, radius
            // by the larger of the other two scales. Along x, with scale (3, 1, 2), height 2
            // becomes 6 and radius 0.5 becomes 1. Rounding clears the quaternion's small error, so
            // the capsule's own axis drops out of `across`.
            const Vec3 axis = glm::abs(d.offsetRotation * Vec3(0, 1, 0));
            const float along = glm::dot(axis, s);
            const Vec3 across = s * (Vec3(1) - glm::round(axis));
            d.height *= along;
            d.radius *= std::max({across.x, across.y, across.z});
            break;
        }
    }
    d.offset = Vec3(toOwner * Vec4(center, 1.0f));
    d.offsetRotation = glm::normalize(glm::quat_cast(axes) * d.offsetRotation);
    const bool ok = d.shape == ShapeType::Box
                        ? d.halfExtents.x > 0 && d.halfExtents.y > 0 && d.halfExtents.z > 0
                        : d.radius > 0 && d.height >= 0;
    return ok && std::isfinite(d.radius) && std::isfinite(d.offset.x);
}

// Calls f on each running component of o that is an R. Walking by index means no iterator is held
// while f runs receiver code.
template <class R, class F>
void Deliver(GameObject* o, F&& f) {
    if (!o || o->IsDestroyed()) return;
    const auto& comps = o->components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->IsRunning()) continue;
        if (auto* r = dynamic_cast<R*>(c)) f(*r);
    }
}

}  // namespace

Physics3DSystem::Physics3DSystem(const WorldDef& def) : world_(CreateWorld(def)) {
    order = 0;
}

Physics3DSystem::~Physics3DSystem() {
    // Components still holding ids stop touching the world.
    for (Rigidbody* rb : bodies_) {
        rb->body_ = {};
        rb->system_ = nullptr;
    }
    for (Collider* c : colliders_) {
        c->collider_ = {};
        c->system_ = nullptr;
    }
    DestroyWorld(world_);
}

Physics3DSystem& Install(Engine& e, const Physics3DDef& def) {
    RegisterPhysics3DTypes();
    return AddSystemOnce<Physics3DSystem>(e, def);
}

Physics3DSystem& Physics3DSystem::Of(Engine& e) {
    return InstalledSystem<Physics3DSystem>(e, "physics3d::Install");
}

Vec3 Physics3DSystem::gravity() const {
    return GetGravity(world_);
}

void Physics3DSystem::SetGravity(const Vec3& g) {
    physics3d::SetGravity(world_, g);
}

void Physics3DSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    SetLayerCollision(world_, a, b, !ignore);
}

void Physics3DSystem::IgnoreLayerCollision(std::string_view a, std::string_view b, bool ignore) {
    // Names resolve through engine::Layers, not the adapter's LayerFromName, because colliders
    // take their layer from gameObject().layer().
    IgnoreLayerCollision(Layers::SlotOf(a), Layers::SlotOf(b), ignore);
}

Collider* Physics3DSystem::ColliderOf(ColliderId id) const {
    // Contact events can outlive their colliders, and GetUserData asserts on a stale id in debug
    // builds, so validity comes first.
    if (!IsValid(id)) return nullptr;
    auto it = byUserData_.find(GetUserData(id));
    return it == byUserData_.end() ? nullptr : it->second;
}

std::optional<RaycastHit3D> Physics3DSystem::Raycast(const Vec3& origin, const Vec3& direction,
                                                     float maxDistance,
                                                     std::uint32_t layerMask) const {
    auto hit = physics3d::Raycast(world_, origin, direction, maxDistance, layerMask);
    if (!hit) return std::nullopt;
    Collider* c = ColliderOf(hit->collider);
    if (!c) return std::nullopt;
    return RaycastHit3D{c, hit->point, hit->normal, hit->distance};
}

// ------------------------------------------------------------------ bodies and colliders

void Physics3DSystem::CreateBody(Rigidbody& rb) {
    if (!IsNull(rb.body_)) return;
    const Transform& t = rb.transform();
    BodyDef def;
    def.position = t.Position();
    def.rotation = t.Rotation();
    def.linearVelocity = rb.pendingVelocity_;
    def.angularVelocity = rb.pendingAngularVelocity_;
    def.mass = rb.mass_;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.kinematic = rb.kinematic_;
    def.collisionMode = rb.mode_;
    def.userData = Key(rb);
    rb.body_ = physics3d::CreateBody(world_, def);
    // The body has these velocities now; cleared, they are not applied a second time if it is
    // released and made again.
    rb.pendingVelocity_ = rb.pendingAngularVelocity_ = Vec3(0);
    rb.syncedVersion_ = t.Version();
    bodies_.push_back(&rb);
    // Colliders below this body (not below a body of their own) that waited for it or
    // were static until now.
    std::vector<Collider*> found;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        o.GetComponents(found);
        for (Transform* c : o.transform().Children())
            if (!c->gameObject().GetComponent<Rigidbody>()) collect(c->gameObject());
    };
    collect(rb.gameObject());
    for (Collider* c : found) {
        if (!c->IsRunning() && IsNull(c->collider_)) continue;
        // Attach only re-enables a collider that still has an id, so Detach must clear it first
        // for the shape to be remade in this body's frame.
        Detach(*c);
        Attach(*c);
        // Attach makes shapes enabled, so a collider that was switched off is switched off again.
        if (!c->IsRunning() && !IsNull(c->collider_)) SetEnabled(c->collider_, false);
    }
}

void Physics3DSystem::ReleaseBody(Rigidbody& rb) {
    if (IsNull(rb.body_)) return;
    // The body takes its colliders with it; they wait for a body to come back.
    for (std::size_t i = colliders_.size(); i-- > 0;) {
        Collider* c = colliders_[i];
        if (c->attached_ != &rb) continue;
        byUserData_.erase(Key(*c));
        c->collider_ = {};
        c->attached_ = nullptr;
        // Counting down means the last entry, moved into the gap, has been checked already.
        colliders_[i] = colliders_.back();
        colliders_.pop_back();
    }
    DestroyBody(rb.body_);
    rb.body_ = {};
    SwapRemove(bodies_, &rb);
}

void Physics3DSystem::Attach(Collider& c) {
    c.system_ = this;  // its body may attach it before its own Enabled runs
    if (!IsNull(c.collider_)) {
        SetEnabled(c.collider_, true);
        return;
    }
    Rigidbody* rb = c.gameObject().GetComponentAbove<Rigidbody>();
    // A switched-off body counts as none: the collider becomes static and no body further up is
    // tried.
    if (rb && !rb->IsRunning()) rb = nullptr;
    if (rb && IsNull(rb->body_)) return;  // the body's Enabled attaches us
    const Transform& owner = rb ? rb->transform() : c.transform();
    // OwnerFrame carries no scale, so the object's scale stays in toOwner for PlaceShape. With the
    // body on the same object at scale 2, a center of (0, 0.5, 0) lands at (0, 1, 0) in the body's
    // frame.
    const Mat4 toOwner = glm::inverse(OwnerFrame(owner)) * c.transform().LocalToWorld();
    ColliderDef def = c.LocalShape();
    if (!PlaceShape(def, c.center, toOwner)) {
        log::Warning("collider on '" + c.gameObject().name() + "' has no size; it is left out");
        return;
    }
    c.layer_ = std::clamp(c.gameObject().layer(), 0, kLayerCount - 1);
    def.layer = c.layer_;
    def.userData = Key(c);
    if (rb) {
        c.collider_ = CreateCollider(rb->body_, def);
        c.attached_ = rb;
    } else {
        c.collider_ = CreateStaticCollider(world_, def, owner.Position(), owner.Rotation());
        c.syncedVersion_ = owner.Version();
    }
    if (IsNull(c.collider_)) return;
    colliders_.push_back(&c);
    byUserData_[Key(c)] = &c;
}

// Leaves system_ set, since CreateBody and Rebuild may attach the collider again at once; does
// nothing for one still waiting for a body.
void Physics3DSystem::Detach(Collider& c) {
    if (IsNull(c.collider_)) return;
    DestroyCollider(c.collider_);
    c.collider_ = {};
    c.attached_ = nullptr;
    byUserData_.erase(Key(c));
    SwapRemove(colliders_, &c);
}

// ------------------------------------------------------------------ the step

void Physics3DSystem::SyncToWorld() {
    for (Rigidbody* rb : bodies_) {
        const Transform& t = rb->transform();
        if (t.Version() == rb->syncedVersion_) continue;
        SetTransform(rb->body_, t.Position(), t.Rotation());
        rb->syncedVersion_ = t.Version();
    }
    for (Collider* c : colliders_) {
        const int layer = std::clamp(c->gameObject().layer(), 0, kLayerCount - 1);
        // Compares the clamped value, as Attach stores it; a raw layer 40 would differ from the
        // stored 31 at every step.
        if (layer != c->layer_) {
            SetLayer(c->collider_, layer);
            c->layer_ = layer;
        }
        if (c->attached_) continue;
        const Transform& t = c->transform();
        if (t.Version() == c->syncedVersion_) continue;
        SetTransform(c->collider_, t.Position(), t.Rotation());
        c->syncedVersion_ = t.Version();
    }
}

void Physics3DSystem::SyncFromWorld() {
    // Parents first: writing a parent's pose moves its children's objects, which their
    // own bodies then put right.
    depthScratch_.clear();
    for (Rigidbody* rb : bodies_)
        if (!rb->kinematic_) depthScratch_.emplace_back(Depth(rb->transform()), rb);
    std::stable_sort(depthScratch_.begin(), depthScratch_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, rb] : depthScratch_) {
        Transform& t = rb->transform();
        // A sleeping body has not moved, but its object may have been carried along by a parent
        // written earlier in this loop; then the version differs and the pose is put back.
        if (IsSleeping(rb->body_) && t.Version() == rb->syncedVersion_) continue;
        t.SetPosition(GetPosition(rb->body_));
        t.SetRotation(GetRotation(rb->body_));
    }
    // Marks these poses as already known to the world; without this the next SyncToWorld would
    // send them back as teleports.
    for (auto& [depth, rb] : depthScratch_) rb->syncedVersion_ = rb->transform().Version();
}

void Physics3DSystem::DeliverCollisions() {
    const auto span = GetContactBeginEvents(world_);
    if (span.empty()) return;
    // A copy: a receiver may create, destroy or switch colliders.
    const std::vector<ContactBeginEvent> events(span.begin(), span.end());
    for (const ContactBeginEvent& e : events) {
        Collider* a = ColliderOf(e.colliderA);
        Collider* b = ColliderOf(e.colliderB);
        if (!a || !b) continue;
        const Collision3D toA{b, a, &b->gameObject(), b->attachedRigidbody(), e.point, e.normal};
        // Event normals run from B towards A; flipping it for B gives each side one that points
        // towards itself.
        const Collision3D toB{a, b, &a->gameObject(), a->attachedRigidbody(), e.point, -e.normal};
        auto tell = [](Collider* self, const Collision3D& what) {
            GameObject* own = &self->gameObject();
            Deliver<CollisionReceiver3D>(own, [&](CollisionReceiver3D& r) { r.OnHit(what); });
            Rigidbody* rb = self->attachedRigidbody();
            // A child collider's hit also reaches its body's object; the test keeps a collider on
            // that object from being told twice.
            if (rb && &rb->gameObject() != own)
                Deliver<CollisionReceiver3D>(&rb->gameObject(),
                                             [&](CollisionReceiver3D& r) { r.OnHit(what); });
        };
        tell(a, toA);
        // The first delivery may have destroyed the other side.
        if (ColliderOf(e.colliderB) == b && ColliderOf(e.colliderA) == a) tell(b, toB);
    }
}

void Physics3DSystem::FixedStep(Engine&, float dt) {
    SyncToWorld();
    Step(world_, dt);
    // Counted before delivery, so a receiver reading steps() gets the step that made its contact.
    ++steps_;
    SyncFromWorld();
    DeliverCollisions();
}

}  // namespace engine::physics3d
