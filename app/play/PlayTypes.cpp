/*
 * Ties the names used in scene and level files to the C++ components and materials behind them.
 * RegisterPlayTypes first adds the materials if an engine is current, then calls the steering and
 * fluid registrations, then lists the remaining components with their fields. Each field's quoted
 * name is paired with a member pointer, so a member can be renamed in C++ while a changed string
 * no longer matches the files that use it.
 */
#include "app/play/PlayTypes.h"

#include "platform/core/Engine.h"

#include "app/audio/AudioGroups.h"
#include "app/audio/AudioManager.h"
#include "app/fx/BreakBurst.h"
#include "app/fx/ParticleManager.h"
#include "app/play/BreakMoment.h"
#include "app/play/CameraFraming.h"
#include "app/play/CameraShaker.h"
#include "app/play/DropletEater.h"
#include "app/play/DropletSize.h"
#include "app/play/EmitOnMatchStart.h"
#include "app/play/FallingPiece.h"
#include "app/play/FluidEmitter.h"
#include "app/play/FluidTypes.h"
#include "app/play/FreeSpotPlacer.h"
#include "app/play/GateChime.h"
#include "app/play/GateShutter.h"
#include "app/play/LevelBackground.h"
#include "app/play/NozzleSweep.h"
#include "app/play/PingPongMover.h"
#include "app/play/StalledLevelWatcher.h"
#include "app/play/SteeringTypes.h"
#include "app/play/StillWater.h"
#include "app/startup/GameManager.h"
#include "app/startup/Level.h"
#include "platform/assets/Registry.h"
#include "platform/graphics/Material.h"
#include "platform/ui/Ui.h"

// Takes the engine as a parameter so that it can also serve an engine that is not the current one,
// or that did not exist when the types were registered.
void RegisterPlayMaterials(engine::Engine& engine) {
    using namespace engine::graphics;
    // Every renderer with this material is a droplet of the one liquid surface.
    RegisterMaterial(engine, "Liquid",
                     MakeMaterial({0.16f, 0.55f, 1.0f, 1.0f}, "Liquid", MaterialRole::Liquid));
    // Every upright rounded rect with this one holds the liquid inside its walls.
    auto glass = MakeMaterial({0.85f, 0.95f, 1.0f, 0.28f}, "Glass", MaterialRole::Holder);
    // An alpha of 0.28 shows what lies behind only with blending on: about 28% glass colour over
    // 72% background. The settings go in before RegisterMaterial, so the material is complete by
    // the time it can be looked up by name.
    glass->blendMode = BlendMode::Alpha;
    glass->renderQueue = kQueueTransparent;
    RegisterMaterial(engine, "Glass", glass);
    // No role is passed here, so unlike the liquid and the glass a gate takes MakeMaterial's
    // default.
    auto gate = MakeMaterial({0.18f, 0.8f, 0.44f, 0.45f}, "Gate");
    gate->blendMode = BlendMode::Alpha;
    gate->renderQueue = kQueueTransparent;
    RegisterMaterial(engine, "Gate", gate);
}

// Without a current engine the component types are still registered and only the materials are
// skipped; RegisterPlayMaterials then has to be called for the engine later.
void RegisterPlayTypes() {
    namespace assets = engine::assets;
    // Types are the process's, materials an engine's: App registers them for each engine.
    if (engine::Engine::HasCurrent()) RegisterPlayMaterials(engine::Engine::Current());
    RegisterSteeringTypes();
    RegisterFluidTypes();
    assets::Register<EmitOnMatchStart>("EmitOnMatchStart")
        .Field("Emitter", &EmitOnMatchStart::Emitter)
        .Field("Delay", &EmitOnMatchStart::Delay)
        .Injected("GameManager", &EmitOnMatchStart::GameManager);
    // A Period of zero or less makes the mover's Update return at once, so the object stays at its
    // authored place.
    assets::Register<PingPongMover>("PingPongMover")
        .Field("Range", &PingPongMover::Range)
        .Field("Period", &PingPongMover::Period)
        .Field("Phase", &PingPongMover::Phase);
    // Period and Phase feed the same SwingAt curve as in PingPongMover; Angle, in degrees, takes
    // the place of a distance.
    assets::Register<NozzleSweep>("NozzleSweep")
        .Field("Angle", &NozzleSweep::Angle)
        .Field("Period", &NozzleSweep::Period)
        .Field("Phase", &NozzleSweep::Phase);
    assets::Register<GateShutter>("GateShutter")
        .Field("Gate", &GateShutter::Gate)
        .Field("OpenSeconds", &GateShutter::OpenSeconds)
        .Field("ClosedSeconds", &GateShutter::ClosedSeconds)
        .Field("Phase", &GateShutter::Phase);
    assets::Register<DropletEater>("DropletEater");
    // A glass's counter adds one when the level has none; a picture of a glass without a
    // counter names it.
    assets::Register<StillWater>("StillWater");
    assets::Register<DropletSize>("DropletSize")
        .Field("MinScale", &DropletSize::MinScale)
        .Field("MaxScale", &DropletSize::MaxScale);
    assets::Register<FallingPiece>("FallingPiece")
        .Field("Spin", &FallingPiece::Spin)
        .Field("Drift", &FallingPiece::Drift)
        .Field("FadeTime", &FallingPiece::FadeTime)
        .Field("HoldShare", &FallingPiece::HoldShare)
        .Field("FrontOffset", &FallingPiece::FrontOffset);
    assets::Register<BreakMoment>("BreakMoment")
        .Field("Shaker", &BreakMoment::Shaker)
        .FieldAtLeast("Splats", &BreakMoment::Splats, 0)
        .OptionalField("Burst", &BreakMoment::Burst)
        .Injected("AudioGroups", &BreakMoment::AudioGroups)
        .Injected("ParticleManager", &BreakMoment::ParticleManager);
    assets::Register<GateChime>("GateChime")
        .Injected("AudioManager", &GateChime::AudioManager)
        .Field("Note", &GateChime::Note)
        .Field("NoteSpacing", &GateChime::NoteSpacing);
    assets::Register<CameraFraming>("CameraFraming")
        .Field("Hud", &CameraFraming::Hud)
        .Field("SafeArea", &CameraFraming::SafeArea)
        .Field("Margin", &CameraFraming::Margin)
        .Field("Blend", &CameraFraming::Blend);
    assets::Register<FreeSpotPlacer>("FreeSpotPlacer")
        .Field("Band", &FreeSpotPlacer::Band)
        .OptionalField("Avoid", &FreeSpotPlacer::Avoid)
        .Field("Gap", &FreeSpotPlacer::Gap)
        .Field("Grow", &FreeSpotPlacer::Grow)
        .Field("LeastScale", &FreeSpotPlacer::LeastScale);
    // GiveUpSeconds has to exceed StallSeconds for the stall test to matter: with 12 and 3, awake
    // droplets that barely move lose the level after 3 seconds, and ones still moving after 12.
    assets::Register<StalledLevelWatcher>("StalledLevelWatcher")
        .Field("StallSeconds", &StalledLevelWatcher::StallSeconds)
        .Field("GiveUpSeconds", &StalledLevelWatcher::GiveUpSeconds)
        .Field("RestSpeed", &StalledLevelWatcher::RestSpeed)
        .Injected("GameManager", &StalledLevelWatcher::GameManager)
        .Injected("Level", &StalledLevelWatcher::Level);
    assets::Register<LevelBackground>("LevelBackground")
        .Field("Top", &LevelBackground::Top)
        .Field("Bottom", &LevelBackground::Bottom);
}
