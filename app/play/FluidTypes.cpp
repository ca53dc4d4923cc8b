/*
 * Binds the names used in scene files to the members of the four fluid components, one
 * registration chain per type. Authored members carry a plain field or one with a lower bound,
 * while references supplied by the container are marked as injected. A name changed here has to
 * change in the scene files too.
 */
#include "app/play/FluidTypes.h"

#include "app/play/FluidEmitter.h"
#include "app/play/LevelEndDropletCounter.h"
#include "app/play/Multiplier.h"
#include "app/play/StickBlend.h"
#include "app/startup/GameManager.h"
#include "app/startup/Level.h"
#include "app/ui/UIManager.h"
#include "platform/assets/Registry.h"
#include "platform/audio/AudioComponents.h"
#include "platform/graphics/TextLabel.h"
#include "platform/physics2d/Bodies2D.h"

// Injected fields are filled by the scene's container; the ones set at run time are not
// registered.
void RegisterFluidTypes() {
    namespace assets = engine::assets;
    // StartEmit is authored as well, so a scene can have the spout on from the start. An
    // EmissionCount of 0 is allowed: the emission loop then releases nothing and the emitter
    // finishes at once.
    assets::Register<FluidEmitter>("FluidEmitter")
        .Field("Fluid", &FluidEmitter::Fluid)
        .Field("StartEmit", &FluidEmitter::StartEmit)
        .FieldAtLeast("EmissionCount", &FluidEmitter::EmissionCount, 0)
        .Field("SpawnReferencePos", &FluidEmitter::SpawnReferencePos)
        .Field("frequency", &FluidEmitter::frequency)
        .Field("force", &FluidEmitter::force)
        .Field("tmp", &FluidEmitter::tmp)
        .Field("source", &FluidEmitter::source)
        .Injected("Uimanager", &FluidEmitter::Uimanager);
    assets::Register<Multiplier>("Multiplier")
        .Field("tmp", &Multiplier::tmp)
        .FieldAtLeast("multiplyCount", &Multiplier::multiplyCount, 0);
    // The bounds differ: count may be 0, but max is at least 1.
    assets::Register<LevelEndDropletCounter>("LevelEndDropletCounter")
        .Field("tmp", &LevelEndDropletCounter::tmp)
        .FieldAtLeast("count", &LevelEndDropletCounter::count, 0)
        .FieldAtLeast("max", &LevelEndDropletCounter::max, 1)
        .Field("StickBlend", &LevelEndDropletCounter::StickBlend);
    assets::Register<StickBlend>("StickBlend")
        .Field("EdgeCollider", &StickBlend::EdgeCollider)
        .Field("ColliderPoints", &StickBlend::ColliderPoints)
        .Field("isLevelEnd", &StickBlend::isLevelEnd)
        .Field("Broken", &StickBlend::Broken)
        .Injected("Level", &StickBlend::Level)
        .Injected("GameManager", &StickBlend::GameManager);
}
