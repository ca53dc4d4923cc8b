// Worlds: the registry behind world ids, gravity and stepping.
#include <algorithm>
#include <cassert>

#include "platform/physics3d/Convert.h"
#include "platform/physics3d/WorldInternal.h"

namespace engine::physics3d {
namespace detail {
namespace {

// The slot outlives its world, so the generation carries on from one occupant to the next.
struct WorldSlot {
    std::unique_ptr<WorldImpl> impl;
    std::uint16_t generation = 0;
};

// Growing the vector moves the slots but not the worlds, which sit behind unique_ptr. Bullet
// objects can therefore keep a plain WorldImpl pointer.
std::vector<WorldSlot>& Registry() {
    static std::vector<WorldSlot> slots;
    return slots;
}

WorldImpl* PeekWorld(std::uint16_t world0) {
    auto& slots = Registry();
    return world0 < slots.size() ? slots[world0].impl.get() : nullptr;
}

// A step that matches the fixed step up to float rounding counts as one, so a frame loop
// fed exactly the fixed step takes exactly one step a frame.
constexpr float kStepTolerance = 1e-4f;

}  // namespace

// Members are built in declaration order, so config, dispatcher, broadphase and solver must stay
// declared before the world that takes their addresses.
WorldImpl::WorldImpl(const WorldDef& d)
    : def(d), dispatcher(&config, *this), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(ToBt(def.gravity));
    layerMatrix.fill(kAllLayers);
    layerNames[0] = "Default";
}

WorldImpl::~WorldImpl() {
    // Bullet's world touches its objects when it goes; take them out while they exist.
    auto& objects = world.getCollisionObjectArray();
    // Goes backwards because each removal shrinks the array being walked.
    for (int i = objects.size() - 1; i >= 0; --i) world.removeCollisionObject(objects[i]);
}

// World ids count from 1, leaving 0 for null. The generation check rejects an id whose slot has
// since been emptied or reused.
WorldImpl* PeekWorld(WorldId id) {
    if (id.index1 == 0) return nullptr;
    auto& slots = Registry();
    const std::size_t index = id.index1 - 1u;
    if (index >= slots.size() || slots[index].generation != id.generation) return nullptr;
    return slots[index].impl.get();
}

WorldImpl* FindWorld(WorldId id) {
    WorldImpl* w = PeekWorld(id);
    assert(w && "null or stale physics3d world id");
    return w;
}

// Writes world only on success. The record lives in a vector, so the pointer is good only until
// bodies grows. As index1 counts from 1, a size of 3 admits 1 to 3.
BodyRecord* PeekBody(BodyId id, WorldImpl** world) {
    WorldImpl* w = PeekWorld(id.world0);
    if (!w || id.index1 == 0 || id.index1 > w->bodies.size()) return nullptr;
    BodyRecord& rec = w->bodies[id.index1 - 1];
    if (!rec.alive || rec.generation != id.generation) return nullptr;
    if (world) *world = w;
    return &rec;
}

BodyRecord* FindBody(BodyId id, WorldImpl** world) {
    BodyRecord* rec = PeekBody(id, world);
    assert(rec && "null or stale physics3d body id");
    return rec;
}

ColliderRecord* PeekCollider(ColliderId id, WorldImpl** world) {
    WorldImpl* w = PeekWorld(id.world0);
    if (!w || id.index1 == 0 || id.index1 > w->colliders.size()) return nullptr;
    ColliderRecord& rec = w->colliders[id.index1 - 1];
    if (!rec.alive || rec.generation != id.generation) return nullptr;
    if (world) *world = w;
    return &rec;
}

ColliderRecord* FindCollider(ColliderId id, WorldImpl** world) {
    ColliderRecord* rec = PeekCollider(id, world);
    assert(rec && "null or stale physics3d collider id");
    return rec;
}

BodyId MakeBodyId(const WorldImpl& w, std::uint32_t slot) {
    return {slot + 1, w.index0, w.bodies[slot].generation};
}

ColliderId MakeColliderId(const WorldImpl& w, std::uint32_t slot) {
    return {slot + 1, w.index0, w.colliders[slot].generation};
}

// The index takes the top 32 bits, world0 the next 16 and the generation the lowest 16. Index 3,
// world 1, generation 2 gives (3 << 32) + 65538.
std::uint64_t Pack(ColliderId id) {
    return (std::uint64_t{id.index1} << 32) | (std::uint64_t{id.world0} << 16) | id.generation;
}

// The narrowing casts cut off the higher fields that remain after each shift.
ColliderId UnpackCollider(std::uint64_t packed) {
    return {static_cast<std::uint32_t>(packed >> 32), static_cast<std::uint16_t>(packed >> 16),
            static_cast<std::uint16_t>(packed)};
}

namespace {

// Events are appended, so callers clear the list first. Collection must follow each single step,
// because it works on the manifolds that step left behind.
void StepOnce(WorldImpl& w, float dt) {
    // maxSubSteps 0: exactly one step of dt; the fixed-rate bookkeeping is ours (Advance).
    w.world.stepSimulation(dt, 0, dt);
    CollectBeginEvents(w);
}

}  // namespace
}  // namespace detail

using namespace detail;

WorldId CreateWorld(const WorldDef& def) {
    InstallChildPairFilter();
    auto& slots = Registry();
    std::size_t index = 0;
    while (index < slots.size() && slots[index].impl) ++index;
    if (index == slots.size()) {
        // Caps the slots at 65535, so that index + 1 still fits the 16-bit id.
        if (slots.size() >= 0xFFFF) return {};
        slots.emplace_back();
    }
    WorldSlot& slot = slots[index];
    slot.impl = std::make_unique<WorldImpl>(def);
    slot.impl->index0 = static_cast<std::uint16_t>(index);
    slot.impl->generation = slot.generation;
    return {static_cast<std::uint16_t>(index + 1), slot.generation};
}

void DestroyWorld(WorldId id) {
    if (!FindWorld(id)) return;
    WorldSlot& slot = Registry()[id.index1 - 1u];
    slot.impl.reset();
    // Makes old ids stale: after the world with id {1, 0} is destroyed, the next one in that slot
    // gets {1, 1}.
    ++slot.generation;
}

bool IsValid(WorldId id) {
    return PeekWorld(id) != nullptr;
}

void SetGravity(WorldId id, glm::vec3 gravity) {
    WorldImpl* w = FindWorld(id);
    if (!w) return;
    w->def.gravity = gravity;
    w->world.setGravity(ToBt(gravity));
    // Bullet updates awake bodies only; sleepers would wake later under the old gravity.
    for (BodyRecord& rec : w->bodies) {
        if (!rec.alive || rec.kinematic) continue;
        // Disabled bodies get the new gravity too, but only enabled ones are woken.
        rec.body->setGravity(ToBt(gravity));
        if (rec.enabled) rec.body->activate(true);
    }
}

glm::vec3 GetGravity(WorldId id) {
    WorldImpl* w = FindWorld(id);
    return w ? w->def.gravity : glm::vec3(0.0f);
}

float GetFixedStep(WorldId id) {
    WorldImpl* w = FindWorld(id);
    return w ? w->def.fixedStep : 0.0f;
}

// Leaves the accumulator alone, and drops the previous events even when dt is zero or negative.
void Step(WorldId id, float dt) {
    WorldImpl* w = FindWorld(id);
    if (!w) return;
    w->events.clear();
    if (dt > 0.0f) StepOnce(*w, dt);
}

// Returns the number of fixed steps taken. Events are cleared once per call, so those of all its
// steps are reported together. Time short of a step waits in the accumulator for the next call.
int Advance(WorldId id, float frameDt) {
    WorldImpl* w = FindWorld(id);
    if (!w) return 0;
    w->events.clear();
    const float step = w->def.fixedStep;
    if (!(step > 0.0f)) return 0;
    w->accumulator += std::max(frameDt, 0.0f);
    int steps = 0;
    // With a step of 0.02 the threshold is 0.019998. Stepping just below 0.02 leaves the
    // accumulator slightly negative, and that debt carries over, so no time is gained.
    while (w->accumulator >= step * (1.0f - kStepTolerance) && steps < w->def.maxStepsPerAdvance) {
        StepOnce(*w, step);
        w->accumulator -= step;
        ++steps;
    }
    // After a long stall, drop the backlog: the game slows down rather than spiralling.
    if (w->accumulator >= step) w->accumulator = 0.0f;
    return steps;
}

// The span views the world's own list, so it must be used before the next Step, Advance or
// DestroyWorld.
std::span<const ContactBeginEvent> GetContactBeginEvents(WorldId id) {
    WorldImpl* w = FindWorld(id);
    if (!w) return {};
    return w->events;
}

}  // namespace engine::physics3d
