#include "app/play/StillWater.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/play/FluidEmitter.h"
#include "app/play/StickBlend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Shorthands.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/pool/ObjectPool.h"

namespace p2 = engine::physics2d;

namespace {
// The lid's depth under the surface: enough that nothing landing on it goes through.
constexpr float kLidDepth = 0.4f;
// A column whose floor moved less than this keeps its droplets where they are, m.
constexpr float kFloorSlack = 0.01f;
// The lid moves when the surface moved more than this, m.
constexpr float kLidSlack = 0.002f;
constexpr float kGravity = 9.81f;  // m/s^2, the world's: the broken glass's water falls so

// How the broken glass's water pours out (chosen by eye on level 6's first glass). Over the
// break it sinks fastest, by the walls slowest: the surface dips over the hole and the
// stream is densest there, a column sinking at kSinkNearBreak times the pour's speed over
// the break and kSinkAtWalls at the walls, in between along the distance.
constexpr float kSinkNearBreak = 1.4f;
constexpr float kSinkAtWalls = 0.6f;
// A droplet leaves up to this many diameters past its column's lowest place, its own share
// of it: the water falls out in ragged strands, not in rows.
constexpr float kLeaveSpread = 1.5f;
// Droplets leave up to this far (in radii) to either side of their column, faster than the
// water by up to this share, and drawn in toward the break at this rate (1/s: m/s per m
// from it) plus or minus kSideJitter m/s.
constexpr float kSideOffset = 0.35f;
constexpr float kFallJitter = 0.5f;
constexpr float kFunnel = 0.8f;
constexpr float kSideJitter = 0.15f;

// A number in [0, 1) of its own for each place of the water and each use (salt): the same
// on every run.
float Scatter(std::size_t column, std::size_t slot, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(column) * 0x9E3779B1u;
    h ^= (static_cast<std::uint32_t>(slot) + salt * 0x632BE5ABu) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}
}  // namespace

bool StillWater::Holds(const engine::GameObject& o) const {
    return held_.contains(o.Id());
}

void StillWater::Wake() {
    // Before the first step: droplets may come in from the first one on.
    dropletLayer_ = engine::Layers::SlotOf(engine(), "Droplet");
}

void StillWater::Enabled() {
    physics_ = &p2::Physics2DSystem::Of(engine());
}

void StillWater::Start() {
    const FluidEmitter* spout = FluidEmitter::singleton;
    if (spout && spout->Fluid) {
        if (auto* circle = spout->Fluid->GetComponent<p2::CircleCollider2D>())
            radius_ = circle->radius * spout->Fluid->transform().LocalScale().x;
    }
    const std::size_t pool =
        spout && spout->Fluid ? static_cast<std::size_t>(engine::pool::CopyCount(spout->Fluid)) : 0;
    candidates_.reserve(pool);
    settled_.reserve(pool);
    held_.reserve(pool);
    lid_ = engine::CreateGameObject("StillSurface");
    lid_->transform().SetParent(&transform(), false);
    // Where the glass's walls are: what stops droplets there stops them here.
    const int container = engine::Layers::SlotOf(engine(), "Container");
    if (container >= 0) lid_->SetLayer(container);
    lid_->SetActive(false);
    lid_->AddComponent<p2::BoxCollider2D>()->friction = 0.0f;
    LayOutColumns();  // now, not in the pour (again at the first step if the area was not ready)
}

void StillWater::OnAreaEntered(p2::Collider2D& other) {
    if (released_) return;
    engine::GameObject& o = other.gameObject();
    if (o.layer() != dropletLayer_ || held_.contains(o.Id())) return;
    p2::Rigidbody2D* body = other.attachedRigidbody();
    if (!body || body->bodyType != p2::BodyKind::Dynamic) return;
    const int id = o.Id();
    if (std::any_of(candidates_.begin(), candidates_.end(),
                    [id](const Candidate& c) { return c.id == id; }))
        return;
    candidates_.push_back({o.Id(), body, body->weak_from_this()});
}

void StillWater::OnAreaLeft(p2::Collider2D& other) {
    // A droplet taken into the water leaves the area as a body, not as water.
    ForgetCandidate(other.gameObject().Id());
}

void StillWater::ForgetCandidate(int id) {
    const auto at = std::find_if(candidates_.begin(), candidates_.end(),
                                 [id](const Candidate& c) { return c.id == id; });
    if (at == candidates_.end()) return;
    if (at + 1 != candidates_.end()) *at = std::move(candidates_.back());
    candidates_.pop_back();
}

void StillWater::Step() {
    if (released_) {
        // Behind the end panel the level holds still, the pouring water with it.
        if (!held_.empty() && !physics_->held()) PourOut(engine::Time::stepDelta());
        return;
    }
    if (candidates_.empty() && held_.empty()) return;
    if (columns_.empty()) LayOutColumns();
    if (columns_.empty()) return;
    LetGoOfTheMoved();
    FollowBar();
    const float dt = engine::Time::stepDelta();
    settled_.clear();
    for (Candidate& c : candidates_) {
        if (c.ref.expired() || c.body->IsDestroyed()) {
            c.slow = -1;  // forgotten below
            settled_.push_back(c);
            continue;
        }
        const float speed = glm::length(c.body->velocity());
        c.slow = speed < kSettleSpeed ? c.slow + dt : 0.0f;
        if (Settled(speed, c.slow, c.body->transform().Position().y, surface_))
            settled_.push_back(c);
    }
    bool took = false;
    for (const Candidate& c : settled_) {
        if (c.slow >= 0 && !Take(*c.body)) continue;  // no room: a body as before
        ForgetCandidate(c.id);
        took = took || c.slow >= 0;
    }
    if (took) MoveLid();
}

void StillWater::LayOutColumns() {
    auto* area = gameObject().GetComponent<p2::Collider2D>();
    if (!area || radius_ <= 0) return;
    const p2::AABB box = area->bounds();
    left_ = box.lower.x;
    right_ = box.upper.x;
    floor_ = box.lower.y;
    top_ = box.upper.y;
    surface_ = floor_;
    // Columns of droplets side by side, each a droplet's height above or below its
    // neighbour's, packed as closely as circles go (hexagonally, on their side).
    const float inner = right_ - left_ - 2 * radius_;
    if (inner < 0) return;
    const float pitch = std::sqrt(3.0f) * radius_;
    const int n = static_cast<int>(inner / pitch) + 1;
    const float step = n > 1 ? inner / static_cast<float>(n - 1) : 0.0f;
    columns_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        columns_[static_cast<std::size_t>(i)].x =
            n > 1 ? left_ + radius_ + step * static_cast<float>(i) : 0.5f * (left_ + right_);
    // Room for a column as tall as the area and more (the bar bends below its floor).
    perColumn_ = static_cast<std::size_t>((top_ - floor_) / (2 * radius_)) + 8;
    places_.assign(columns_.size() * perColumn_, HeldDroplet{});
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        columns_[i].bottom = std::numeric_limits<float>::lowest();
        columns_[i].first = i * perColumn_;
    }
    FollowBar();
}

float StillWater::FloorAt(float x) const {
    if (!Bar || Bar->IsDestroyed() || !Bar->EdgeCollider) return floor_;
    const p2::EdgeCollider2D& edge = *Bar->EdgeCollider;
    const engine::Mat4& toWorld = edge.transform().LocalToWorld();
    float best = floor_;
    bool found = false;
    engine::Vec2 prev{};
    for (std::size_t k = 0; k < edge.points.size(); ++k) {
        const engine::Vec2 local = edge.points[k] + edge.offset;
        const engine::Vec4 w = toWorld * engine::Vec4(local.x, local.y, 0.0f, 1.0f);
        const engine::Vec2 p(w.x, w.y);
        if (k > 0) {
            const float lo = std::min(prev.x, p.x), hi = std::max(prev.x, p.x);
            if (x >= lo && x <= hi) {
                const float t = hi > lo ? (x - prev.x) / (p.x - prev.x) : 0.0f;
                const float y = prev.y + (p.y - prev.y) * t;
                best = found ? std::max(best, y) : y;
                found = true;
            }
        }
        prev = p;
    }
    return best;
}

void StillWater::FollowBar() {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        Column& c = columns_[i];
        // Every other column half a droplet higher: its droplets sit in the dips between
        // those of its neighbours.
        const float bottom = FloorAt(c.x) + radius_ + (i % 2 == 1 ? radius_ : 0.0f);
        if (std::abs(bottom - c.bottom) < kFloorSlack) continue;
        c.bottom = bottom;
        for (std::size_t k = 0; k < c.size; ++k) Place(c, *At(c, k).body, k);
    }
    MoveLid();
}

void StillWater::LetGoOfTheMoved() {
    for (Column& c : columns_) {
        bool gone = false;
        for (std::size_t k = 0; k < c.size; ++k) {
            HeldDroplet& h = At(c, k);
            const bool alive = !h.ref.expired() && !h.body->IsDestroyed();
            if (alive && h.body->gameObject().activeInHierarchy()) {
                const engine::Vec3 p = h.body->transform().Position();
                // Where the water keeps it (to rounding through the transforms).
                if (std::abs(p.x - c.x) < 1e-4f && std::abs(p.y - SlotY(c, k)) < 1e-4f) continue;
            }
            // Moved, switched off or gone by the game's hand: a droplet of its own again, out
            // of the count as it would have gone out as a body; back in if still inside.
            gone = true;
            if (alive) {
                held_.erase(h.body->gameObject().Id());
                h.body->SetSimulated(true);
            } else {
                held_.erase(h.id);
            }
            if (onLeave) onLeave();
            h.body = nullptr;
        }
        if (!gone) continue;
        const auto begin = places_.begin() + static_cast<std::ptrdiff_t>(c.first);
        const auto end = std::remove_if(begin, begin + static_cast<std::ptrdiff_t>(c.size),
                                        [](const HeldDroplet& h) { return h.body == nullptr; });
        c.size = static_cast<std::size_t>(end - begin);
        for (std::size_t k = 0; k < c.size; ++k) Place(c, *At(c, k).body, k);
    }
}

bool StillWater::Take(p2::Rigidbody2D& body) {
    const float d = 2 * radius_;
    float lowest = std::numeric_limits<float>::max();
    for (const Column& c : columns_) lowest = std::min(lowest, c.NextSlot(d));
    // The nearest column whose next place is in the lowest layer: the top stays flat and
    // a droplet moves no further than it must.
    const float x = body.transform().Position().x;
    Column* into = nullptr;
    for (Column& c : columns_) {
        if (c.NextSlot(d) >= lowest + d || c.size == perColumn_) continue;
        if (!into || std::abs(c.x - x) < std::abs(into->x - x)) into = &c;
    }
    // Never above the counted area: a droplet resting up there would not be counted as a
    // body either, so it stays one.
    if (!into || SlotY(*into, into->size) + radius_ > top_) return false;
    body.SetVelocity(engine::Vec2(0));
    body.SetSimulated(false);
    held_.insert(body.gameObject().Id());
    At(*into, into->size) = {body.weak_from_this(), &body, body.gameObject().Id()};
    Place(*into, body, into->size++);
    return true;
}

float StillWater::SlotY(const Column& column, std::size_t slot) const {
    return column.bottom + 2 * radius_ * static_cast<float>(slot);
}

void StillWater::Place(Column& column, p2::Rigidbody2D& body, std::size_t slot, float sunk) const {
    engine::Transform& t = body.transform();
    t.SetPosition(engine::Vec3(column.x, SlotY(column, slot) - sunk, t.Position().z));
}

void StillWater::MoveLid() {
    const float d = 2 * radius_;
    float sum = 0;
    int filled = 0;
    for (const Column& c : columns_) {
        if (c.size == 0) continue;
        sum += c.NextSlot(d) - radius_;
        ++filled;
    }
    if (filled == 0) {
        surface_ = floor_;
        return;
    }
    const float surface = sum / static_cast<float>(filled);
    if (lid_->activeSelf() && std::abs(surface - surface_) < kLidSlack) return;
    surface_ = surface;
    auto* box = lid_->GetComponent<p2::BoxCollider2D>();
    const engine::Vec2 size(right_ - left_, kLidDepth);
    const engine::Vec3 at(0.5f * (left_ + right_), surface_ - 0.5f * kLidDepth,
                          transform().Position().z);
    lid_->transform().SetPosition(at);
    if (!lid_->activeSelf()) {
        // Sized in world units under whatever scale the glass has.
        const engine::Vec3 scale = lid_->transform().LossyScale();
        box->size = engine::Vec2(size.x / scale.x, size.y / scale.y);
        lid_->SetActive(true);
    }
}

void StillWater::Release() {
    if (released_) return;
    released_ = true;
    fallsAway_ = Bar && !Bar->IsDestroyed() && Bar->isLevelEnd;
    // The bar gives way where it bent deepest.
    breakX_ = 0.5f * (left_ + right_);
    float deepest = std::numeric_limits<float>::max();
    for (const Column& c : columns_) {
        const float floor = FloorAt(c.x);
        if (floor < deepest - 1e-4f) {
            deepest = floor;
            breakX_ = c.x;
        }
    }
    Bar = nullptr;
    onLeave = nullptr;  // the counter goes with the break; what pours out is no longer counted
    candidates_.clear();
    sunk_ = 0;
    sinkSpeed_ = 0;
    pourSeconds_ = 0;
    if (lid_) lid_->SetActive(false);
    if (held_.empty()) columns_.clear();
}

void StillWater::PourOut(float dt) {
    const float before = sunk_;
    sinkSpeed_ += kGravity * dt;
    if (!fallsAway_) sinkSpeed_ = std::min(sinkSpeed_, kPourSpeed);
    sunk_ += sinkSpeed_ * dt;
    pourSeconds_ += dt;
    const bool fallen = fallsAway_ && pourSeconds_ >= kFallAwaySeconds;
    const float halfWidth = std::max({breakX_ - left_, right_ - breakX_, radius_});
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        Column& c = columns_[i];
        // Falling away whole, every column sinks alike; pouring out, faster over the break.
        const float fromBreak = std::min(std::abs(c.x - breakX_) / halfWidth, 1.0f);
        const float rate =
            fallsAway_ ? 1.0f : kSinkNearBreak + (kSinkAtWalls - kSinkNearBreak) * fromBreak;
        const float sunk = sunk_ * rate, sunkBefore = before * rate;
        for (std::size_t k = c.poured; k < c.size; ++k) {
            HeldDroplet& h = At(c, k);
            if (!h.body) continue;
            const float y = SlotY(c, k) - sunk;
            const bool alive = !h.ref.expired() && !h.body->IsDestroyed();
            bool free = !alive || !h.body->gameObject().activeInHierarchy();
            if (!free) {
                // Taken from its place by the game's hand: a body of its own again at once.
                const engine::Vec3 p = h.body->transform().Position();
                free = std::abs(p.x - c.x) >= 1e-4f ||
                       std::abs(p.y - (SlotY(c, k) - sunkBefore)) >= 1e-4f;
            }
            // Past the lowest place: out of the open bottom (or the whole fall is over).
            const float spread = 2 * radius_ * kLeaveSpread * Scatter(i, k, 0);
            const bool out = fallsAway_ ? fallen : y < c.bottom - spread;
            if (!free && !out) {
                Place(c, *h.body, k, sunk);
                continue;
            }
            held_.erase(h.id);
            if (alive) {
                h.body->SetSimulated(true);
                if (out && !free) Leave(c, i, k, *h.body, sunk, rate);
            }
            h.body = nullptr;
            // The lowest still place moves up past the droplets gone.
            while (c.poured < c.size && !At(c, c.poured).body) ++c.poured;
        }
    }
    if (held_.empty()) columns_.clear();
}

void StillWater::Leave(Column& column, std::size_t index, std::size_t slot, p2::Rigidbody2D& body,
                       float sunk, float rate) const {
    Place(column, body, slot, sunk);
    // Moving as the water it left, so it falls on ahead of the rows behind; pouring out of
    // a broken bottom, each a little its own way and drawn toward the break.
    const engine::Vec2 velocity(0, -sinkSpeed_ * rate);
    if (fallsAway_) {
        body.SetVelocity(velocity);
        return;
    }
    engine::Transform& t = body.transform();
    const engine::Vec3 p = t.Position();
    const float x = p.x + kSideOffset * radius_ * (2 * Scatter(index, slot, 1) - 1);
    t.SetPosition(engine::Vec3(x, p.y, p.z));
    const float fall = 1 + kFallJitter * Scatter(index, slot, 2);
    const float side = kFunnel * (breakX_ - x) + kSideJitter * (2 * Scatter(index, slot, 3) - 1);
    body.SetVelocity(engine::Vec2(side, velocity.y * fall));
}
