/*
 * Keeps a camera shake going as a countdown: ShakeOnce or Shake fills the remaining time, and
 * AfterUpdate spends it, sampling noise for a fresh offset each frame until it runs out. The last
 * applied offsets are remembered, so the next frame can apply just the difference and ResetCam can
 * subtract them. Field of view works by difference in both movement modes.
 */
#include "app/play/CameraShaker.h"

#include "platform/core/Engine.h"
#include "platform/core/Shorthands.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Noise.h"

engine::anim::Curve CameraShaker::DefaultCurve() {
    engine::anim::Curve curve;
    curve.interpolation = engine::anim::Interpolation::Smooth;
    curve.keys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    return curve;
}

void CameraShaker::ShakeOnce(float duration, float speed, std::optional<engine::Vec3> amount,
                             engine::graphics::Camera* camera, bool deltaMovement,
                             std::optional<engine::anim::Curve> curve) {
    if (!camera) camera = engine::graphics::Camera::main();
    if (!camera) return;
    auto* shaker = camera->gameObject().AddComponent<CameraShaker>();
    shaker->Duration = duration;
    shaker->Speed = speed;
    if (amount) shaker->Amount = *amount;
    if (curve) shaker->Curve = std::move(*curve);
    shaker->destroyAfterPlay = true;
    shaker->DeltaMovement = deltaMovement;
    // Clears the remembered offsets before the countdown is filled, since AfterUpdate idles while
    // time is 0 or less.
    shaker->ResetCam();
    shaker->time = shaker->Duration;
}

void CameraShaker::Wake() {
    Camera = gameObject().GetComponent<engine::graphics::Camera>();
}

void CameraShaker::Start() {
    singleton = this;
}

void CameraShaker::Destroying() {
    // Another shaker may have taken over the pointer since, so only its current holder clears it.
    if (singleton == this) singleton = nullptr;
}

void CameraShaker::Shake() {
    ResetCam();
    time = Duration;
}

void CameraShaker::MoveCamera(const engine::Vec3& delta) {
    Camera->transform().TranslateLocal(delta);
}

void CameraShaker::ResetCam() {
    // Without DeltaMovement nothing is taken back here, while the field of view is restored either
    // way.
    MoveCamera(DeltaMovement ? -lastPos : engine::Vec3(0));
    Camera->fieldOfView -= lastFoV;
    lastPos = nextPos = engine::Vec3(0);
    lastFoV = nextFoV = 0;
}

void CameraShaker::AfterUpdate() {
    if (time <= 0) return;
    time -= engine::Time::delta();
    if (time <= 0) {
        ResetCam();
        if (destroyAfterPlay) engine::Destroy(this);
        return;
    }

    const float s = time * Speed;
    // Remaining time becomes progress: with Duration 2 and 0.5 left, the curve is read at 0.75. A
    // zero Duration leaves time at 0 and never reaches this division.
    const float envelope = engine::anim::EvaluateCurve(Curve, 1.0f - time / Duration);
    const float nx = engine::graphics::PerlinNoise(s, 2 * s);
    const float ny = engine::graphics::PerlinNoise(2 * s, s);
    const float nz = engine::graphics::PerlinNoise(2 * s, 2 * s);

    const engine::Transform& own = transform();
    // Subtracting 0.5 centres the noise, so noise 0.8 with Amount.x 1 and envelope 0.5 gives 0.15
    // sideways.
    nextPos = (nx - 0.5f) * Amount.x * envelope * own.Right() +
              (ny - 0.5f) * Amount.y * envelope * own.Up();
    nextFoV = (nz - 0.5f) * Amount.z * envelope;

    Camera->fieldOfView += nextFoV - lastFoV;
    MoveCamera(DeltaMovement ? nextPos - lastPos : nextPos);
    lastPos = nextPos;
    lastFoV = nextFoV;
}
