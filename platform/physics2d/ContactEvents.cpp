// Contact gathering: Box2D reports begins and ends while its world is locked, so they are
// recorded here and published after the step (see World::Step).
#include <algorithm>

#include "platform/physics2d/WorldImpl.h"

namespace engine::physics2d {

bool World::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const ShapeRecord& a = shapes[SlotOf(fa)];
    const ShapeRecord& b = shapes[SlotOf(fb)];
    return a.enabled && b.enabled && (layerMasks[a.layer] >> b.layer & 1u);
}

// A pair touching through several Box2D contacts (edge segments, polygon pieces) begins
// with its first contact and ends with its last. Box2D updates contacts in list order, so a
// droplet rolling onto the next segment may lose the old contact before it gains the new
// one within one step: an end inside a step stays open until the step is over, and a begin
// of the same pair later in that step takes it back.
void World::Impl::BeginContact(b2Contact* contact) {
    const std::uint32_t sa = SlotOf(contact->GetFixtureA()), sb = SlotOf(contact->GetFixtureB());
    const ShapeRecord& a = shapes[sa];
    const ShapeRecord& b = shapes[sb];
    const bool trigger = a.sensor || b.sensor;
    if (!trigger && !a.contactEvents && !b.contactEvents) return;
    if (a.multiPiece || b.multiPiece) {
        PairCounter::Pair& pair = pairs.Get(PairCounter::Key(sa, sb));
        if (pair.count++ > 0) return;
        if (pair.note != 0) {  // it ended earlier in this step: the touch simply goes on
            for (int k = 0; pair.note > 0 && k < int(a.sensor) + int(b.sensor); ++k) {
                cancelledTriggers.push_back(static_cast<std::uint32_t>(pair.note - 1 + k));
            }
            pair.note = 0;
            return;
        }
    }
    if (trigger) {
        if (a.sensor)
            pendingTriggers.push_back(
                {TriggerPhase::Enter, IdOf(sa), IdOf(sb), a.userData, b.userData});
        if (b.sensor)
            pendingTriggers.push_back(
                {TriggerPhase::Enter, IdOf(sb), IdOf(sa), b.userData, a.userData});
        return;
    }
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const int count = contact->GetManifold()->pointCount;
    b2Vec2 point(0.0f, 0.0f);
    for (int i = 0; i < count; ++i) point += wm.points[i];
    if (count > 0) point *= 1.0f / static_cast<float>(count);
    pendingCollisions.push_back(
        {IdOf(sa), IdOf(sb), a.userData, b.userData, ToGlm(point), ToGlm(wm.normal)});
}

void World::Impl::EndContact(b2Contact* contact) {
    const std::uint32_t sa = SlotOf(contact->GetFixtureA()), sb = SlotOf(contact->GetFixtureB());
    const ShapeRecord& a = shapes[sa];
    const ShapeRecord& b = shapes[sb];
    const bool trigger = a.sensor || b.sensor;
    if (!trigger && !a.contactEvents && !b.contactEvents) return;
    if (a.multiPiece || b.multiPiece) {
        const std::uint64_t key = PairCounter::Key(sa, sb);
        PairCounter::Pair* pair = pairs.Find(key);
        if (!pair || pair->count == 0 || --pair->count > 0) return;
        if (world.IsLocked()) {
            endedInStep.push_back(key);
            pair->note = trigger ? static_cast<std::int32_t>(pendingTriggers.size()) + 1 : -1;
        } else {
            pairs.RemoveIfIdle(key);  // destroyed or disabled between steps: final
        }
    }
    if (!trigger) return;  // collisions report their begin only
    if (a.sensor)
        pendingTriggers.push_back({TriggerPhase::Exit, IdOf(sa), IdOf(sb), a.userData, b.userData});
    if (b.sensor)
        pendingTriggers.push_back({TriggerPhase::Exit, IdOf(sb), IdOf(sa), b.userData, a.userData});
}

void World::Impl::SettlePairs() {
    for (std::uint64_t key : endedInStep) {
        if (PairCounter::Pair* pair = pairs.Find(key)) {
            pair->note = 0;
            pairs.RemoveIfIdle(key);
        }
    }
    endedInStep.clear();
    if (cancelledTriggers.empty()) return;
    std::sort(cancelledTriggers.begin(), cancelledTriggers.end());
    std::size_t out = 0, c = 0;
    for (std::size_t i = 0; i < pendingTriggers.size(); ++i) {
        if (c < cancelledTriggers.size() && cancelledTriggers[c] == i) {
            ++c;
            continue;
        }
        pendingTriggers[out++] = pendingTriggers[i];
    }
    pendingTriggers.resize(out);
    cancelledTriggers.clear();
}

}  // namespace engine::physics2d
