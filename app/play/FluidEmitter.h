#pragma once
// The spout at the top of a level. Once StartEmit is on it hides the tutorial hint, switches
// its sound on and releases EmissionCount droplets, one every `frequency` seconds of game
// time, each a pooled copy of Fluid pushed along the nozzle's downward axis; its label counts
// the droplets still to come. The gates reach the droplet template through `singleton`.
//
//   waiting for StartEmit -> emitting (one release per interval) -> finished (sound off)
//   Stop() finishes it from any state.
#include "platform/audio/Fwd.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/graphics/Fwd.h"

class UIManager;

namespace droplets {
struct RunStats;
}

class FluidEmitter : public engine::Component {
  public:
    /// Injected: the screen flow; only its TutText is used.
    ::UIManager* Uimanager = nullptr;
    /// The emitter of the loaded level (the last to wake); null once it is destroyed.
    static FluidEmitter* singleton;
    /// Authored: the droplet template; must carry a Rigidbody2D.
    engine::GameObject* Fluid = nullptr;
    /// Start switch, read once a frame until it is on.
    bool StartEmit = false;
    /// Authored: how many droplets are released (read again before each release).
    int EmissionCount = 0;
    /// Authored: the nozzle; release point (x, y) and push direction (minus its up axis).
    engine::GameObject* SpawnReferencePos = nullptr;
    /// Authored: seconds between two releases.
    float frequency = 0.1f;
    /// Authored: the push each droplet gets over its first physics step, N.
    float force = 0;
    /// Authored: shows the droplets still to come.
    engine::graphics::TextLabel* tmp = nullptr;
    /// Authored: the pouring sound, switched on while droplets flow.
    engine::audio::AudioSource* source = nullptr;

    /// Preloads 1000 droplets into the pool, shows EmissionCount, publishes singleton.
    void Wake() override;
    /// Starts the emission routine.
    void Start() override;
    void Destroying() override;

    /// True once the last droplet has been released, or the pour was stopped (the sound
    /// is off again).
    bool Finished() const { return finished_; }
    /// Ends the pour for good where it is: nothing more is released, the sound goes off.
    void Stop();

  private:
    engine::Routine Emit();
    void ReleaseDroplet(const engine::Vec3& releasePoint);

    bool finished_ = false;
    droplets::RunStats* runStats_ = nullptr;  // the engine's, found at Wake
};
