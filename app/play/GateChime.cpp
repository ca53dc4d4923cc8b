#include "app/play/GateChime.h"

#include <algorithm>

#include "app/audio/AudioGroups.h"
#include "app/play/Multiplier.h"
#include "platform/core/Engine.h"

void GateChime::Start() {
    // The level is composed with the scene, so its gates exist by the first frame.
    for (Multiplier* m : engine::Engine::Current().FindObjectsOfType<Multiplier>(true))
        gates_.push_back({m->weak_from_this(), m->TriggeredID.size()});
}

void GateChime::Update() {
    for (Gate& g : gates_) {
        const auto alive = g.gate.lock();
        if (!alive || alive->IsDestroyed()) continue;
        const Multiplier& gate = static_cast<const Multiplier&>(*alive);
        const std::size_t handled = gate.TriggeredID.size();
        if (handled == g.handled) continue;
        // An entry adds the droplet and its multiplyCount - 1 clones.
        const std::size_t perEntry = static_cast<std::size_t>(std::max(1, gate.multiplyCount));
        const std::size_t entries = (handled - g.handled + perEntry - 1) / perEntry;
        g.handled = handled;
        for (std::size_t i = 0; i < entries; ++i) {
            ++chimes_;
            if (AudioGroups) AudioGroups->PlayMultiply();
        }
    }
}
