/*
 * Ties the names used in scene files to component classes and their authored members, so loaded
 * data lands in the right fields. A renamed string here no longer matches files that use the old
 * one.
 */
#include "app/fx/ParticleTypes.h"

#include "app/fx/BreakBurst.h"
#include "app/fx/FructuredParticleManager.h"
#include "app/fx/ParticleManager.h"
#include "platform/assets/Registry.h"
#include "platform/graphics/ParticleSystem.h"

void RegisterParticleTypes() {
    namespace assets = engine::assets;
    // ParticleObjects is built on wake from `splat`, so it is not read from files.
    assets::Register<ParticleManager>("ParticleManager").Field("splat", &ParticleManager::splat);
    // The two piece counts carry a lower bound of 0; the speeds have none.
    assets::Register<BreakBurst>("BreakBurst")
        .Field("Glass", &BreakBurst::Glass)
        .Field("Confetti", &BreakBurst::Confetti)
        .FieldAtLeast("GlassPieces", &BreakBurst::GlassPieces, 0)
        .FieldAtLeast("ConfettiPieces", &BreakBurst::ConfettiPieces, 0)
        .Field("GlassSpeed", &BreakBurst::GlassSpeed)
        .Field("ConfettiSpeed", &BreakBurst::ConfettiSpeed);
    assets::Register<FructuredParticleManager>("FructuredParticleManager")
        .Field("system1", &FructuredParticleManager::system1);
}
