// Sleep for piles. Box2D puts an island to sleep when all of its bodies stayed under
// b2_linearSleepTolerance (0.01 m/s, fixed at its build) for 0.5 s; a deep pile of droplets
// never gets there, its solver leaves a few cm/s of jitter, so a settled level paid the full
// solver for every droplet (see TUNING in Physics2D.h). Here a body slower than
// kRestingSpeed for kTimeToRest is sent to sleep after the step. An island all of whose
// bodies rest stays asleep; one with a moving body wakes the resting ones again in the next
// step (Box2D wakes whatever touches an awake body), which only drops their few mm/s.
#include "platform/physics2d/WorldImpl.h"

namespace engine::physics2d {
namespace {

constexpr float kRestingSpeed = 0.05f;  // m/s
constexpr float kTimeToRest = 0.5f;     // s, as Box2D's b2_timeToSleep

}  // namespace

void World::Impl::PutRestingBodiesToSleep(float dt) {
    if (!world.GetAllowSleeping()) return;
    for (BodyRecord& r : bodies) {
        b2Body* b = r.body;
        if (!b || b->GetType() != b2_dynamicBody || !b->IsAwake() || !b->IsSleepingAllowed())
            continue;
        if (b->GetLinearVelocity().LengthSquared() > kRestingSpeed * kRestingSpeed ||
            b->GetAngularVelocity() * b->GetAngularVelocity() > kRestingSpeed * kRestingSpeed) {
            r.restingFor = 0.0f;
            continue;
        }
        r.restingFor += dt;
        if (r.restingFor >= kTimeToRest) b->SetAwake(false);
    }
}

}  // namespace engine::physics2d
