#include "app/fx/ParticleTypes.h"

#include "app/fx/FructuredParticleManager.h"
#include "app/fx/ParticleManager.h"
#include "platform/assets/Registry.h"
#include "platform/graphics/ParticleSystem.h"

void RegisterParticleTypes() {
    namespace assets = engine::assets;
    // ParticleObjects is built on wake from `splat`, so it is not read from files.
    assets::Register<ParticleManager>("ParticleManager").Field("splat", &ParticleManager::splat);
    assets::Register<FructuredParticleManager>("FructuredParticleManager")
        .Field("system1", &FructuredParticleManager::system1);
}
