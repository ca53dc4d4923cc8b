// GraphicsSystem: steps the particle systems once a frame.
#include "platform/graphics/GraphicsSystem.h"

#include <algorithm>

#include "platform/core/Module.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ParticleSystem.h"

namespace engine::graphics {

GraphicsSystem& GraphicsSystem::Of(Engine& engine) {
    return InstalledSystem<GraphicsSystem>(engine, "graphics::Install");
}

GraphicsSystem& Install(Engine& engine, const GraphicsDef&) {
    RegisterGraphicsTypes();
    return AddSystemOnce<GraphicsSystem>(engine);
}

void GraphicsSystem::Add(ParticleSystem* ps) {
    if (std::find(systems_.begin(), systems_.end(), ps) != systems_.end()) return;
    systems_.push_back(ps);
    ++count_;
}

void GraphicsSystem::Remove(ParticleSystem* ps) {
    auto it = std::find(systems_.begin(), systems_.end(), ps);
    if (it == systems_.end()) return;
    *it = nullptr;  // a system may switch itself off while the frame steps it
    --count_;
    holes_ = true;
    if (!iterating_) Compact();
}

void GraphicsSystem::Compact() {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());
    holes_ = false;
}

void GraphicsSystem::AfterRoutines(Engine& engine) {
    const float dt = engine.time().delta;
    iterating_ = true;
    // Systems switched on during this pass start moving on the next frame.
    const std::size_t n = systems_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (ParticleSystem* ps = systems_[i]) ps->Simulate(dt);
    iterating_ = false;
    if (holes_) Compact();
}

}  // namespace engine::graphics
