/*
 * Keeps a plain Box2D world beside the engine's, for stepping the same bodies on their own. The
 * constructor copies the settings and the static colliders, then FollowEngine adds, disables and
 * re-enables copies of the rigidbodies. A copy takes its state from the engine only when it is
 * created or switched back on; in between, Step alone moves it. The one-call delay for new bodies
 * counts on the engine having stepped between two calls of FollowEngine.
 */
#include "bench/frame/BareMirror.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace bench {
namespace p2 = engine::physics2d;
namespace {

b2Vec2 B2(engine::Vec2 v) {
    return {v.x, v.y};
}

b2Rot RotOf(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

b2BodyType TypeOf(p2::BodyKind t) {
    switch (t) {
        case p2::BodyKind::Dynamic:
            return b2_dynamicBody;
        case p2::BodyKind::Kinematic:
            return b2_kinematicBody;
        case p2::BodyKind::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the listed kinds, which is treated as static.
    return b2_staticBody;
}

void AddShape(b2BodyId body, p2::World& w, p2::Collider2D& c, bool sensorEvents) {
    b2ShapeDef sd = b2DefaultShapeDef();
    sd.material.friction = c.friction;
    sd.material.restitution = c.bounciness;
    sd.density = c.density;
    sd.isSensor = c.isTrigger;
    sd.enableSensorEvents = sensorEvents;  // both sides need it for Box2D's sensor pass
    // Mass is not recomputed for each shape; AddBody does it once after the last one.
    sd.updateBodyMass = false;
    const engine::Vec3 scale = c.transform().LossyScale();
    if (auto* circle = dynamic_cast<p2::CircleCollider2D*>(&c)) {
        // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3)
        // gives 1.5.
        const b2Circle s{B2(c.offset), circle->radius * std::max(scale.x, scale.y)};
        b2CreateCircleShape(body, &sd, &s);
    } else if (auto* box = dynamic_cast<p2::BoxCollider2D*>(&c)) {
        // Box2D takes half extents: a width of 2 at scale 1.5 is passed as 1.5.
        const b2Polygon s = b2MakeOffsetBox(0.5f * box->size.x * scale.x,
                                            0.5f * box->size.y * scale.y, B2(c.offset), RotOf(0));
        b2CreatePolygonShape(body, &sd, &s);
    } else if (dynamic_cast<p2::EdgeCollider2D*>(&c)) {
        const std::span<const glm::vec2> p = w.GetEdgePoints(c.shape());
        // Four points make three segments. Comparing i + 1 with the size also copes with an empty
        // list, where size() - 1 would wrap around.
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            const b2Segment s{B2(p[i]), B2(p[i + 1])};
            b2CreateSegmentShape(body, &sd, &s);
        }
    } else if (auto* poly = dynamic_cast<p2::PolygonCollider2D*>(&c);
               poly && poly->points.size() >= 3 && poly->points.size() <= B2_MAX_POLYGON_VERTICES) {
        // Small convex outlines (the levels' splitters) as one shape, as the adapter makes them.
        std::vector<b2Vec2> v;
        // Points are scaled but the offset is not: (1, 2) at scale (2, 3) with offset (0.5, 0)
        // becomes (2.5, 6).
        for (const engine::Vec2& p : poly->points)
            v.push_back({p.x * scale.x + c.offset.x, p.y * scale.y + c.offset.y});
        const b2Hull hull = b2ComputeHull(v.data(), static_cast<int>(v.size()));
        const b2Polygon s = b2MakePolygon(&hull, 0.0f);
        b2CreatePolygonShape(body, &sd, &s);
    } else {
        throw std::logic_error("BareMirror: collider kind not mirrored");
    }
}

}  // namespace

BareMirror::BareMirror(engine::Engine& engine, p2::Physics2DSystem& physics, bool sensorEvents)
    : engine_(engine), physics_(physics), sensorEvents_(sensorEvents) {
    b2WorldDef wd = b2DefaultWorldDef();
    wd.gravity = B2(def_.gravity);
    wd.enableSleep = def_.allowSleeping;
    wd.enableContinuous = def_.continuous;
    wd.contactSpeed = def_.pushSpeed;
    subSteps_ = physics.world().SubSteps();
    const int workers = physics.world().Workers();
    wd.workerCount = workers;  // on Box2D's own scheduler, as the engine's world
    world_ = b2CreateWorld(&wd);
    std::vector<p2::Collider2D*> colliders;
    for (const auto& o : engine.objects()) {
        if (!o || o->IsDestroyed() || !o->activeInHierarchy()) continue;
        colliders.clear();
        o->GetComponents(colliders);
        // Static colliders of their own: a static body at the object's place.
        for (p2::Collider2D* c : colliders) {
            // These bodies are not entered in mirrored_, so FollowEngine leaves them as they are
            // placed here.
            if (!c->IsRunning() || c->shape().IsNull() || c->attachedRigidbody()) continue;
            const engine::Vec3 p = c->transform().Position();
            const engine::Vec3 right = c->transform().Right();
            b2BodyDef bd = b2DefaultBodyDef();
            bd.position = {p.x, p.y};
            // The angle comes from the object's right axis: a right of (0, 1) means a quarter
            // turn.
            bd.rotation = RotOf(std::atan2(right.y, right.x));
            AddShape(b2CreateBody(world_, &bd), physics.world(), *c, sensorEvents_);
            ++bodies_;
        }
    }
    // This first call only notes the running rigidbodies in seen_. They are copied at the next
    // call, and until then BodyCount covers just the static colliders above.
    FollowEngine();
}

BareMirror::~BareMirror() {
    b2DestroyWorld(world_);
}

void BareMirror::FollowEngine() {
    ++calls_;
    p2::World& w = physics_.world();
    std::vector<p2::Collider2D*> colliders;
    for (const auto& o : engine_.objects()) {
        // Inactive objects are not skipped here, unlike in the constructor, because a body that
        // went off has to reach Follow.
        if (!o || o->IsDestroyed()) continue;
        auto* rb = o->GetComponent<p2::Rigidbody2D>();
        if (!rb) continue;
        const bool on = o->activeInHierarchy() && !rb->id().IsNull() && w.IsEnabled(rb->id());
        if (auto at = mirrored_.find(rb->Id()); at != mirrored_.end()) {
            // Stamps the entry with this call's number; the sweep after the loop switches off
            // entries with an older stamp, whose objects were not found.
            at->second.followed = calls_;
            Follow(at->second, *rb, on);
            continue;
        }
        // insert reports true on the first sighting, which skips the body; at the next call it
        // reports false and the body is copied.
        if (!on || seen_.insert(rb->Id()).second) continue;  // not stepped yet
        colliders.clear();
        o->GetComponents(colliders);
        AddBody(*rb, colliders);
    }
    // Objects that went: their bodies went with them.
    for (auto& [id, m] : mirrored_)
        if (m.followed != calls_) SwitchOff(m);
}

void BareMirror::Follow(Mirrored& m, p2::Rigidbody2D& rb, bool on) {
    const bool mirroredOn = b2Body_IsEnabled(m.body);
    if (!on) {
        // A body that goes off again while waiting starts its one-call wait anew.
        m.waking = false;
        if (mirroredOn) SwitchOff(m);
        return;
    }
    // A running copy is not corrected towards the engine's position; it goes on with its own
    // simulation.
    if (mirroredOn) return;
    if (!m.waking) {  // as a new body: once the engine has stepped it
        m.waking = true;
        return;
    }
    m.waking = false;
    p2::World& w = physics_.world();
    const p2::BodyId id = rb.id();
    b2Body_SetTransform(m.body, B2(w.GetPosition(id)), RotOf(w.GetAngle(id)));
    // The order matters: Box2D ignores velocities set on a disabled body, and a non-zero velocity
    // wakes the body, so the awake flag comes last.
    b2Body_Enable(m.body);
    b2Body_SetLinearVelocity(m.body, B2(w.GetLinearVelocity(id)));
    b2Body_SetAngularVelocity(m.body, w.GetAngularVelocity(id));
    b2Body_SetAwake(m.body, w.IsAwake(id));
    ++bodies_;
    // Adds 1 for a dynamic or kinematic body and 0 for a static one.
    stepped_ += m.stepped;
}

void BareMirror::SwitchOff(Mirrored& m) {
    // Entries of vanished objects stay in the map and come by at each call; without this check
    // they would be subtracted from the counts again and again.
    if (!b2Body_IsEnabled(m.body)) return;
    b2Body_Disable(m.body);
    --bodies_;
    stepped_ -= m.stepped;
}

void BareMirror::AddBody(p2::Rigidbody2D& rb, const std::vector<p2::Collider2D*>& colliders) {
    p2::World& w = physics_.world();
    const p2::BodyId id = rb.id();
    b2BodyDef bd = b2DefaultBodyDef();
    bd.type = TypeOf(rb.bodyType);
    bd.position = B2(w.GetPosition(id));
    bd.rotation = RotOf(w.GetAngle(id));
    bd.linearVelocity = B2(w.GetLinearVelocity(id));
    bd.angularVelocity = w.GetAngularVelocity(id);
    bd.linearDamping = rb.linearDrag;
    bd.angularDamping = rb.angularDrag;
    bd.gravityScale = rb.gravityScale;
    bd.motionLocks.angularZ = rb.fixedRotation;
    bd.isBullet = rb.continuous;
    bd.isAwake = w.IsAwake(id);
    const b2BodyId body = b2CreateBody(world_, &bd);
    for (p2::Collider2D* c : colliders)
        if (c->IsRunning() && !c->shape().IsNull()) AddShape(body, w, *c, sensorEvents_);
    // Needed because AddShape turns the mass update off; without it the shapes' densities would
    // not count.
    b2Body_ApplyMassFromShapes(body);
    const bool stepped = bd.type != b2_staticBody;
    // Stamped with the current call, or the sweep at the end of this same FollowEngine would
    // switch the new copy off.
    mirrored_.emplace(rb.Id(), Mirrored{body, stepped, false, calls_});
    ++bodies_;
    stepped_ += stepped;
}

void BareMirror::Step() {
    // The step length is the fixed one from the world settings, not measured time, so steps are
    // equally long.
    b2World_Step(world_, def_.fixedDt, subSteps_);
}

}  // namespace bench
