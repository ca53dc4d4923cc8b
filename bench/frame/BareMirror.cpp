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

// As physics2d's EdgeChains: ghost vertices continue the line straight on.
void AddChain(b2Body* body, const b2FixtureDef& base, std::span<const glm::vec2> p, bool reversed) {
    const int n = static_cast<int>(p.size());
    std::vector<b2Vec2> v(p.size());
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = B2(p[static_cast<std::size_t>(reversed ? n - 1 - i : i)]);
    b2ChainShape chain;
    chain.CreateChain(v.data(), n, v.front() + (v.front() - v[1]),
                      v.back() + (v.back() - v[static_cast<std::size_t>(n - 2)]));
    b2FixtureDef fd = base;
    fd.shape = &chain;
    body->CreateFixture(&fd);
}

void AddEdge(b2Body* body, const b2FixtureDef& base, std::span<const glm::vec2> p) {
    AddChain(body, base, p, false);
    AddChain(body, base, p, true);
    for (glm::vec2 end : {p.front(), p.back()}) {
        b2CircleShape cap;
        cap.m_p = B2(end);
        cap.m_radius = b2_polygonRadius;
        b2FixtureDef fd = base;
        fd.shape = &cap;
        body->CreateFixture(&fd);
    }
}

b2BodyType TypeOf(p2::RigidbodyType2D t) {
    switch (t) {
        case p2::RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case p2::RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case p2::RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_staticBody;
}

void AddShape(b2Body* body, p2::World& w, p2::Collider2D& c) {
    b2FixtureDef fd;
    fd.friction = c.friction;
    fd.restitution = c.bounciness;
    fd.density = c.density;
    fd.isSensor = c.isTrigger;
    const engine::Vec3 scale = c.transform().LossyScale();
    if (auto* circle = dynamic_cast<p2::CircleCollider2D*>(&c)) {
        b2CircleShape s;
        s.m_p = B2(c.offset);
        s.m_radius = circle->radius * std::max(scale.x, scale.y);
        fd.shape = &s;
        body->CreateFixture(&fd);
    } else if (auto* box = dynamic_cast<p2::BoxCollider2D*>(&c)) {
        b2PolygonShape s;
        s.SetAsBox(0.5f * box->size.x * scale.x, 0.5f * box->size.y * scale.y, B2(c.offset), 0.0f);
        fd.shape = &s;
        body->CreateFixture(&fd);
    } else if (dynamic_cast<p2::EdgeCollider2D*>(&c)) {
        AddEdge(body, fd, w.GetEdgePoints(c.shape()));
    } else if (auto* poly = dynamic_cast<p2::PolygonCollider2D*>(&c);
               poly && poly->points.size() >= 3 && poly->points.size() <= b2_maxPolygonVertices) {
        // Small convex outlines (the levels' splitters) as one shape, as the adapter makes them.
        std::vector<b2Vec2> v;
        for (const engine::Vec2& p : poly->points)
            v.push_back(b2Vec2(p.x * scale.x + c.offset.x, p.y * scale.y + c.offset.y));
        b2PolygonShape s;
        s.Set(v.data(), static_cast<int>(v.size()));
        fd.shape = &s;
        body->CreateFixture(&fd);
    } else {
        throw std::logic_error("BareMirror: collider kind not mirrored");
    }
}

}  // namespace

BareMirror::BareMirror(engine::Engine& engine, p2::Physics2DSystem& physics)
    : engine_(engine), physics_(physics), world_(std::make_unique<b2World>(B2(def_.gravity))) {
    world_->SetAllowSleeping(def_.allowSleeping);
    world_->SetContinuousPhysics(def_.continuous);
    std::vector<p2::Collider2D*> colliders;
    for (const auto& o : engine.objects()) {
        if (!o || o->IsDestroyed() || !o->activeInHierarchy()) continue;
        colliders.clear();
        o->GetComponents(colliders);
        // Static colliders of their own: a static body at the object's place.
        for (p2::Collider2D* c : colliders) {
            if (!c->isActiveAndEnabled() || c->shape().IsNull() || c->attachedRigidbody()) continue;
            const engine::Vec3 p = c->transform().Position();
            const engine::Vec3 right = c->transform().Right();
            b2BodyDef bd;
            bd.position = b2Vec2(p.x, p.y);
            bd.angle = std::atan2(right.y, right.x);
            AddShape(world_->CreateBody(&bd), physics.world(), *c);
        }
    }
    AddNewBodies();
}

void BareMirror::AddNewBodies() {
    std::vector<p2::Collider2D*> colliders;
    for (const auto& o : engine_.objects()) {
        if (!o || o->IsDestroyed() || !o->activeInHierarchy()) continue;
        auto* rb = o->GetComponent<p2::Rigidbody2D>();
        if (!rb || rb->id().IsNull() || !physics_.world().IsEnabled(rb->id())) continue;
        if (!mirrored_.insert(rb->GetInstanceID()).second) continue;
        colliders.clear();
        o->GetComponents(colliders);
        AddBody(*rb, colliders);
    }
}

void BareMirror::AddBody(p2::Rigidbody2D& rb, const std::vector<p2::Collider2D*>& colliders) {
    p2::World& w = physics_.world();
    const p2::BodyId id = rb.id();
    b2BodyDef bd;
    bd.type = TypeOf(rb.bodyType);
    bd.position = B2(w.GetPosition(id));
    bd.angle = w.GetAngle(id);
    bd.linearVelocity = B2(w.GetLinearVelocity(id));
    bd.angularVelocity = w.GetAngularVelocity(id);
    bd.linearDamping = rb.linearDrag;
    bd.angularDamping = rb.angularDrag;
    bd.gravityScale = rb.gravityScale;
    bd.fixedRotation = rb.fixedRotation;
    bd.bullet = rb.continuous;
    bd.awake = w.IsAwake(id);
    b2Body* body = world_->CreateBody(&bd);
    for (p2::Collider2D* c : colliders)
        if (c->isActiveAndEnabled() && !c->shape().IsNull()) AddShape(body, w, *c);
}

void BareMirror::Step() {
    world_->Step(def_.fixedDt, def_.velocityIterations, def_.positionIterations);
}

int BareMirror::AwakeCount() const {
    int n = 0;
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        n += b->IsAwake() && b->GetType() != b2_staticBody;
    return n;
}

}  // namespace bench
