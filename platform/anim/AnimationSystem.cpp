// AnimationSystem: advances the enabled animators once a frame.
#include <algorithm>

#include "platform/anim/Anim.h"
#include "platform/core/Error.h"
#include "platform/core/GameObject.h"
#include "platform/core/Module.h"
#include "platform/log/Log.h"

namespace engine::anim {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    return InstalledSystem<AnimationSystem>(engine, "anim::Install");
}

AnimationSystem& Install(Engine& engine, const AnimDef&) {
    RegisterAnimTypes();
    return AddSystemOnce<AnimationSystem>(engine);
}

void AnimationSystem::Add(Animator* a) {
    // The slot is trusted only when the list still points back at this animator, so adding one
    // twice changes nothing.
    if (a->systemSlot_ < animators_.size() && animators_[a->systemSlot_] == a) return;
    a->systemSlot_ = animators_.size();
    animators_.push_back(a);
    ++count_;
}

void AnimationSystem::Remove(Animator* a) {
    if (a->systemSlot_ >= animators_.size() || animators_[a->systemSlot_] != a) return;
    // The entry is emptied rather than erased because AfterRoutines may be walking the list by
    // index. Erasing would shift later animators and make the pass skip one. Compact closes the
    // gap now or at the end of the pass.
    animators_[a->systemSlot_] = nullptr;
    a->systemSlot_ = static_cast<std::size_t>(-1);
    --count_;
    holes_ = true;
    if (!iterating_) Compact();
}

void AnimationSystem::Compact() {
    std::size_t w = 0;
    for (Animator* a : animators_) {
        if (!a) continue;
        a->systemSlot_ = w;
        animators_[w++] = a;
    }
    animators_.resize(w);
    holes_ = false;
}

void AnimationSystem::AfterRoutines(Engine& engine) {
    const FrameTime& t = engine.time();
    const float scaled = t.delta;
    // Real time is capped too: a 2 s stall with a maxDelta of 0.1 advances unscaled animators by
    // 0.1 s.
    const float unscaled = std::min(t.realDelta, t.maxDelta);
    iterating_ = true;
    // Animators enabled during this pass start on the next frame.
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        try {
            a->Advance(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
        } catch (const FatalError&) {
            // A fatal error leaves the loop early, so the flag is cleared here; otherwise later
            // removals would keep postponing compaction.
            iterating_ = false;
            throw;
        } catch (const std::exception& e) {
            log::Error("Exception in Animator on '" + a->gameObject().name() + "': " + e.what());
        }
    }
    iterating_ = false;
    if (holes_) Compact();
}

}  // namespace engine::anim
