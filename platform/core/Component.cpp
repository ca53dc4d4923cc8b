#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::IsRunning() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->isLive() || destroyed_ || !owner_->activeInHierarchy()) return;
    ObjectLifecycle& objects = Engine::Current().lifecycle_;
    if (on) {
        objects.Wake(*this);
        objects.Enable(*this);
    } else {
        objects.Disable(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    Engine::Current().StopRoutinesOf(this);
}

}  // namespace engine
