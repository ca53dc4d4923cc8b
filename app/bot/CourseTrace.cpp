/*
 * Follows a falling stream through a level's parts to find the factor by which it reaches a glass.
 * Gather keeps pointers to the parts' components, Refresh turns the live ones into world-space
 * boxes and segments, and Value steps down through those without touching the scene. The calls
 * therefore go Gather, Refresh, then any number of Value. The pointers are not owned, so once the
 * parts are gone Gather must run again before Refresh does.
 */
#include "app/bot/CourseTrace.h"

#include <algorithm>
#include <cmath>

#include "app/play/DropletEater.h"
#include "app/play/LevelEndDropletCounter.h"
#include "app/play/Multiplier.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/Bodies2D.h"

namespace droplets {
namespace {

namespace p2 = engine::physics2d;
using engine::Vec2;

constexpr int kMaxSteps = 32;        // parts a stream meets on its way down, at most
constexpr float kFlatSlope = 0.09f;  // a slide flatter than ~5 degrees holds a pile
constexpr float kSteepDx = 0.05f;    // a slide narrower than this is a wall to fall past
constexpr float kPastEnd = 0.15f;    // metres a stream leaves a slide's low end beyond it

bool Live(const p2::Collider2D* c) {
    return c && c->IsRunning();
}

// The root counts as under itself, as the walk starts at the object's own transform.
bool Under(const engine::GameObject& o, const engine::GameObject* root) {
    for (const engine::Transform* t = &o.transform(); t; t = t->Parent())
        if (&t->gameObject() == root) return true;
    return false;
}

/// The top of a box when the vertical line at x meets it below y, else -infinity.
float TopBelow(Vec2 lower, Vec2 upper, Vec2 at) {
    if (at.x < lower.x || at.x > upper.x || lower.y >= at.y) return -INFINITY;
    // A point inside the box gives its own height, so the hit comes at once: for a box from 1 to
    // 3, a point at 5 gives 3 and a point at 2 gives 2.
    return std::min(upper.y, at.y);
}

}  // namespace

void CourseTrace::Gather(engine::Engine& engine, const engine::GameObject* steered) {
    gates_.clear();
    eaters_.clear();
    glasses_.clear();
    slides_.clear();
    auto mine = [&](const engine::Component& c) {
        return !steered || !Under(c.gameObject(), steered);
    };
    for (Multiplier* m : engine.FindAllActive<Multiplier>(true))
        if (auto* area = m->gameObject().GetComponent<p2::Collider2D>())
            gates_.push_back({m, area});
    for (DropletEater* e : engine.FindAllActive<DropletEater>(true))
        if (auto* area = e->gameObject().GetComponent<p2::Collider2D>()) eaters_.push_back(area);
    for (LevelEndDropletCounter* c : engine.FindAllActive<LevelEndDropletCounter>(true))
        if (auto* area = c->gameObject().GetComponent<p2::Collider2D>()) glasses_.push_back(area);
    // Triggers hold nothing up and the steered body's own edges are no part of the course, so
    // neither becomes a slide.
    for (p2::EdgeCollider2D* e : engine.FindAllActive<p2::EdgeCollider2D>(true))
        if (!e->isTrigger && mine(*e)) slides_.push_back(e);
}

void CourseTrace::Refresh() {
    boxes_.clear();
    segments_.clear();
    auto box = [&](const p2::Collider2D& area, Kind kind, const Multiplier* gate) {
        const p2::AABB b = area.bounds();
        // A count below 1 is read as 1, so no gate shrinks the stream.
        boxes_.push_back(
            {b.lower, b.upper, kind, gate, gate ? std::max(1, gate->multiplyCount) : 1});
    };
    for (const Gate& g : gates_)
        if (g.gate->IsRunning() && Live(g.area)) box(*g.area, Kind::Gate, g.gate);
    for (const p2::Collider2D* e : eaters_)
        if (Live(e)) box(*e, Kind::Eater, nullptr);
    for (const p2::Collider2D* g : glasses_)
        if (Live(g)) box(*g, Kind::Glass, nullptr);
    for (const p2::EdgeCollider2D* s : slides_) {
        if (!Live(s)) continue;
        const engine::Transform& t = s->transform();
        for (std::size_t k = 1; k < s->points.size(); ++k) {
            Vec2 a(t.TransformPoint(engine::Vec3(s->points[k - 1] + s->offset, 0)));
            Vec2 b(t.TransformPoint(engine::Vec3(s->points[k] + s->offset, 0)));
            // Value's range test needs a.x <= b.x, and a turned or mirrored transform can swap the
            // ends. The width check also keeps Value's division by b.x - a.x off zero.
            if (a.x > b.x) std::swap(a, b);
            if (b.x - a.x >= kSteepDx) segments_.push_back({a, b});
        }
    }
}

float CourseTrace::Value(Vec2 at) const {
    float value = 1;
    // A gate leaves the stream at its own top, where the same box would be hit again; this list
    // makes it count once. Each step adds one gate at most, so kMaxSteps entries are enough.
    const Multiplier* passed[kMaxSteps];
    int passedCount = 0;
    for (int step = 0; step < kMaxSteps; ++step) {
        enum class Hit { None, Gate, Eater, Glass, Slide } hit = Hit::None;
        float top = -INFINITY;
        const Box* gate = nullptr;
        Vec2 low{0};  // the slide's low end
        float lowSide = 0;
        auto consider = [&](float y, Hit what) {
            // The highest part below the point wins. A miss comes in as -infinity and fails this
            // test even while top still has its starting value.
            if (y <= top) return false;
            top = y;
            hit = what;
            return true;
        };
        // In the order the parts were gathered: gates, eaters, glasses, then slides, so a
        // tie goes to the first as before.
        for (const Box& b : boxes_) {
            if (b.kind == Kind::Gate &&
                std::find(passed, passed + passedCount, b.gate) != passed + passedCount)
                continue;
            const Hit what = b.kind == Kind::Gate    ? Hit::Gate
                             : b.kind == Kind::Eater ? Hit::Eater
                                                     : Hit::Glass;
            if (consider(TopBelow(b.lower, b.upper, at), what) && what == Hit::Gate) gate = &b;
        }
        for (const Segment& s : segments_) {
            const Vec2 a = s.a, b = s.b;
            if (at.x < a.x || at.x > b.x) continue;
            const float y = a.y + (b.y - a.y) * (at.x - a.x) / (b.x - a.x);
            if (y >= at.y) continue;
            if (!consider(y, Hit::Slide)) continue;
            const bool flat = std::abs(b.y - a.y) < kFlatSlope * (b.x - a.x);
            // With a = (0, 2) and b = (2, 1) the drop of 1 exceeds 0.18, so the slide is not flat;
            // b is the low end, lowSide is 1 and the stream goes on from (2.15, 1).
            low = a.y < b.y ? a : b;
            lowSide = flat ? 0.0f : (a.y < b.y ? -1.0f : 1.0f);
        }
        switch (hit) {
            case Hit::None:
            case Hit::Eater:
                return 0;
            case Hit::Glass:
                return value;
            case Hit::Gate:
                // Factors multiply along the way: a gate of 3, then one of 2, then a glass gives
                // 6.
                value *= static_cast<float>(gate->factor);
                passed[passedCount++] = gate->gate;
                at.y = top;  // falls on through the gate
                break;
            case Hit::Slide:
                if (lowSide == 0) return 0;  // a shelf: the water stays on it
                at = {low.x + lowSide * kPastEnd, low.y};
                break;
        }
    }
    return value;
}

}  // namespace droplets
