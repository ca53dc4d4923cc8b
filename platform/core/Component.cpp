/*
 * Links a component to its object's engine: switch changes go to the object lifecycle, routine
 * calls to the engine with this component as owner.
 */
#include "platform/core/Component.h"

#include <stdexcept>

#include "platform/core/EngineParts.h"

namespace engine {

Engine& Component::engine() const {
    if (!owner_)
        throw std::logic_error("a component reached its engine before it was added to an object");
    return owner_->engine();
}

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::Step() {
    // Bits add up: a type that overrides only AfterUpdate ends with 1 | 2 = 3 here.
    callsLeftToBase_ |= static_cast<std::uint8_t>(FrameCall::Step);
}
void Component::Update() {
    callsLeftToBase_ |= static_cast<std::uint8_t>(FrameCall::Update);
}
void Component::AfterUpdate() {
    callsLeftToBase_ |= static_cast<std::uint8_t>(FrameCall::AfterUpdate);
}

bool Component::IsRunning() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the early return, so a component without a live, active object still remembers
    // its switch.
    enabled_ = on;
    if (!owner_ || !owner_->isLive() || destroyed_ || !owner_->activeInHierarchy()) return;
    ObjectLifecycle& objects = engine().parts_->lifecycle;
    if (on) {
        // Wake goes before Enable, keeping the order Wake, then Enabled.
        objects.Wake(*this);
        objects.Enable(*this);
    } else {
        objects.Disable(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return engine().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    engine().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    engine().StopRoutinesOf(this);
}

}  // namespace engine
