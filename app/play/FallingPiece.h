#pragma once
// A piece of a broken bar: it falls, tumbles and fades out, then switches itself off. It
// takes no part in physics, so it can neither knock droplets about nor be counted. At the
// break it steps towards the camera, so it falls in front of the liquid and the glass, and
// it keeps its full colour for most of its fall before it fades.
#include "platform/core/Component.h"

class FallingPiece : public engine::Component {
  public:
    /// Authored: turn rate while falling, degrees a second (sign gives the direction).
    float Spin = 40.0f;
    /// Authored: sideways speed at the break, world units a second.
    float Drift = 0.6f;
    /// Authored: seconds until it has faded out.
    float FadeTime = 1.4f;
    /// Authored: share of FadeTime it stays at full colour before fading.
    float HoldShare = 0.6f;
    /// Authored: how far it steps towards the camera at the break, world units.
    float FrontOffset = 1.0f;

    void Enabled() override;
    void Update() override;

  private:
    float vy_ = 0;
    float age_ = 0;
    float alpha0_ = 1;
    bool inFront_ = false;  // stepped towards the camera already
};
