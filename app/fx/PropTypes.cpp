/*
 * Ties the field names used in scene files to the members they fill, with one chain of Field calls
 * per component type. Private state is left out, since the components set it up at run time:
 * RaggdollActivator fetches its animator in Wake and SandboxRagdollTrigger subscribes in Start. A
 * name changed here must change in the scene files too.
 */
#include "app/fx/PropTypes.h"

#include "app/fx/RaggdollActivator.h"
#include "app/fx/SandboxLauncher.h"
#include "app/fx/SandboxParticleClicker.h"
#include "app/fx/SandboxRagdollTrigger.h"
#include "app/fx/TableFlipL.h"
#include "app/fx/TableFlipR.h"
#include "platform/anim/Anim.h"
#include "platform/assets/Registry.h"
#include "platform/graphics/TextLabel.h"
#include "platform/physics3d/Bodies3D.h"

void RegisterPropTypes() {
    namespace assets = engine::assets;
    // The props stand on 3D bodies and colliders; their scene files name those too.
    engine::physics3d::RegisterPhysics3DTypes();
    // open and Player are declared in HingedProp, so both flip types list them; a new authored
    // member there needs adding to both chains.
    assets::Register<TableFlipL>("TableFlipL")
        .Field("FlipL", &TableFlipL::FlipL)
        .Field("open", &HingedProp::open)
        .Field("Player", &HingedProp::Player);
    assets::Register<TableFlipR>("TableFlipR")
        .Field("FlipR", &TableFlipR::FlipR)
        .Field("open", &HingedProp::open)
        .Field("Player", &HingedProp::Player);
    assets::Register<Raggdoll::RaggdollActivator>("RaggdollActivator")
        .Field("bones", &Raggdoll::RaggdollActivator::bones)
        .Field("colliders", &Raggdoll::RaggdollActivator::colliders);
    // untilNext_ is not registered, so the delay before the first automatic throw comes from the
    // class and not from the scene.
    assets::Register<SandboxLauncher>("SandboxLauncher")
        .Field("Projectile", &SandboxLauncher::Projectile)
        .Field("Target", &SandboxLauncher::Target)
        .Field("ApexHeight", &SandboxLauncher::ApexHeight)
        .Field("Interval", &SandboxLauncher::Interval)
        .Field("Info", &SandboxLauncher::Info);
    assets::Register<SandboxRagdollTrigger>("SandboxRagdollTrigger")
        .Field("Ragdoll", &SandboxRagdollTrigger::Ragdoll)
        .Field("Status", &SandboxRagdollTrigger::Status);
    assets::Register<SandboxParticleClicker>("SandboxParticleClicker")
        .Field("Colors", &SandboxParticleClicker::Colors)
        .Field("EmitsPerClick", &SandboxParticleClicker::EmitsPerClick);
}
