/*
 * Spawns small tinted groups of particles at world points through one particle system, reached
 * through a global pointer.
 */
#include "app/fx/FructuredParticleManager.h"

#include "platform/core/Transform.h"
#include "platform/graphics/ParticleSystem.h"

void FructuredParticleManager::Start() {
    Singleton = this;
}

void FructuredParticleManager::Destroying() {
    // A later instance may have taken over Singleton in its Start; that registration must survive
    // this one's end.
    if (Singleton == this) Singleton = nullptr;
}

void FructuredParticleManager::Emit(const engine::Vec3& GlobalPos, const engine::Color& color) {
    engine::graphics::EmitParams params;
    params.applyShapeToPosition = true;
    params.startColor = engine::graphics::ToColor32(color);
    params.position = transform().InverseTransformPoint(GlobalPos);
    system1->Emit(params, kParticlesPerEmit);
    system1->Play();
}
