#include "app/play/LiquidLeveller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
constexpr float kGravity = 9.81f;  // m/s^2, the world's
constexpr float kEmpty = -std::numeric_limits<float>::infinity();
constexpr int kFewest = 8;  // fewer droplets than this are no surface yet
// Seconds without a droplet coming in before the surface is levelled: while a stream lands
// its surface is all splash anyway, and pushing it would only cost frames.
constexpr double kQuietSeconds = 0.5;
}  // namespace

void LiquidLeveller::Wake() {
    dropletLayer_ = engine::Layers::SlotOf(engine(), "Droplet");
}

void LiquidLeveller::OnAreaEntered(engine::physics2d::Collider2D& other) {
    engine::GameObject& o = other.gameObject();
    if (o.layer() != dropletLayer_) return;
    auto* body = other.attachedRigidbody();
    if (!body || index_.contains(o.Id())) return;
    lastEnter_ = engine::Time::time();
    index_[o.Id()] = droplets_.size();
    droplets_.push_back({o.Id(), body, body->weak_from_this()});
}

void LiquidLeveller::OnAreaLeft(engine::physics2d::Collider2D& other) {
    Forget(other.gameObject().Id());
}

void LiquidLeveller::Forget(int id) {
    const auto at = index_.find(id);
    if (at == index_.end()) return;
    const std::size_t i = at->second;
    index_.erase(at);
    if (i + 1 != droplets_.size()) {
        droplets_[i] = droplets_.back();
        index_[droplets_[i].id] = i;
    }
    droplets_.pop_back();
}

void LiquidLeveller::Step() {
    // No leave event comes for a droplet destroyed inside (an eater, the level's end).
    for (std::size_t i = droplets_.size(); i-- > 0;)
        if (droplets_[i].ref.expired()) Forget(droplets_[i].id);
    if (static_cast<int>(droplets_.size()) < kFewest || Column <= 0) return;
    if (engine::Time::time() - lastEnter_ < kQuietSeconds) return;
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (const Droplet& d : droplets_) {
        const float x = d.body->transform().Position().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    const auto columns = static_cast<std::size_t>((hi - lo) / Column) + 1;
    // The surface of a column: the mean of its three highest droplets, so that one droplet
    // sitting on a level surface does not count as a mound.
    tops_.assign(3 * columns, kEmpty);
    const auto ColumnOf = [&](float x) {
        return std::min(columns - 1, static_cast<std::size_t>((x - lo) / Column));
    };
    for (const Droplet& d : droplets_) {
        const engine::Vec3 p = d.body->transform().Position();
        float* top = &tops_[3 * ColumnOf(p.x)];
        if (p.y > top[0]) {
            top[2] = top[1];
            top[1] = top[0];
            top[0] = p.y;
        } else if (p.y > top[1]) {
            top[2] = top[1];
            top[1] = p.y;
        } else if (p.y > top[2]) {
            top[2] = p.y;
        }
    }
    surface_.assign(columns, kEmpty);
    float lowest = std::numeric_limits<float>::infinity(), highest = -lowest;
    for (std::size_t k = 0; k < columns; ++k) {
        const float* top = &tops_[3 * k];
        float sum = 0;
        int n = 0;
        for (int j = 0; j < 3; ++j)
            if (top[j] != kEmpty) {
                sum += top[j];
                ++n;
            }
        if (n == 0) continue;
        surface_[k] = sum / static_cast<float>(n);
        lowest = std::min(lowest, surface_[k]);
        highest = std::max(highest, surface_[k]);
    }
    if (highest - lowest <= Tolerance) return;  // level: let the droplets sleep

    // The top layer pushed down the surface's slope, measured over a few columns either
    // side (an empty column counts as the lowest: the liquid spreads into it).
    const float dt = engine::Time::stepDelta();
    const auto Height = [&](std::size_t k) { return surface_[k] == kEmpty ? lowest : surface_[k]; };
    const std::size_t reach = 3;
    for (const Droplet& d : droplets_) {
        const engine::Vec3 p = d.body->transform().Position();
        const std::size_t k = ColumnOf(p.x);
        if (p.y < tops_[3 * k] - Column) continue;  // under the top layer
        const std::size_t a = k >= reach ? k - reach : 0, b = std::min(columns - 1, k + reach);
        if (a == b) continue;
        const float slope = (Height(b) - Height(a)) / (static_cast<float>(b - a) * Column);
        if (std::abs(slope) * Column * reach <= 0.25f * Tolerance) continue;
        engine::Vec2 v = d.body->velocity();
        v.x -= (slope > 0 ? 1.0f : -1.0f) * Gain * kGravity * dt;
        d.body->SetVelocity(v);
    }
}
