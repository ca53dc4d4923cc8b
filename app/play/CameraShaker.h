#pragma once
// Shakes the camera of its own object: for Duration seconds it offsets the camera sideways
// and vertically and changes its field of view by amounts drawn from 2D Perlin noise and
// faded by the Curve envelope, then takes its offsets off again. Shake() (re)starts a
// shake on a permanent component; ShakeOnce adds a component for one shake that removes
// itself at the end. Runs after every other per-frame update, so the offset lands on top
// of wherever the camera was placed this frame.
#include <optional>

#include "platform/anim/Anim.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/graphics/Fwd.h"

class CameraShaker : public engine::Component {
  public:
    /// The instance, from its first frame on (null before, and once it is destroyed).
    static inline CameraShaker* singleton = nullptr;

    /// Scales of the offsets: x sideways and y up in world units, z field of view in
    /// degrees; each offset stays within about half its scale either way.
    engine::Vec3 Amount{1, 1, 0};
    /// Seconds a shake lasts.
    float Duration = 1;
    /// How fast the noise is sampled.
    float Speed = 10;
    /// Envelope over the shake's progress 0..1 (default: eases from 1 down to 0).
    engine::anim::Curve Curve = DefaultCurve();
    /// True: apply only each frame's change of offset and undo it at the end; false: add
    /// the whole offset every frame and never undo it.
    bool DeltaMovement = true;

    /// Adds a shaker to `camera`'s object (the main camera when none; nothing without any
    /// camera) and starts one shake that removes the component when it ends. Without
    /// `amount` or `curve` the component keeps its defaults.
    static void ShakeOnce(float duration = 1, float speed = 10,
                          std::optional<engine::Vec3> amount = std::nullopt,
                          engine::graphics::Camera* camera = nullptr, bool deltaMovement = true,
                          std::optional<engine::anim::Curve> curve = std::nullopt);
    /// Takes the current offsets off and starts a full new shake (nothing with Duration 0).
    void Shake();

    /// The default envelope: 1 at time 0 easing in and out to 0 at time 1.
    static engine::anim::Curve DefaultCurve();

    void Wake() override;
    void Start() override;
    void AfterUpdate() override;
    void Destroying() override;

  protected:
    /// The camera moved and zoomed: the one on this object, taken on wake.
    engine::graphics::Camera* Camera = nullptr;
    /// Remaining shake time in seconds; 0 or less is idle.
    float time = 0;
    engine::Vec3 lastPos{0, 0, 0};
    engine::Vec3 nextPos{0, 0, 0};
    float lastFoV = 0;
    float nextFoV = 0;
    bool destroyAfterPlay = false;

  private:
    /// Takes the applied offsets off the camera.
    void ResetCam();
    /// Moves the camera's object by `delta` along its own axes.
    void MoveCamera(const engine::Vec3& delta);
};
