#pragma once
// Turns horizontal drags into horizontal movement of one steered body, and starts the
// match with the first press that is not over a panel.
//
// Steering is relative: a press anchors the finger's screen x and the body's world x; while
// the pointer stays down the target x is the anchored body x plus the finger's travel, a
// drag across the whole screen width moving it by `Sensivity` world units. The target stays
// in a band `BoundX` wide centred on world x = 0, narrowed so that everything the body draws
// stays in the camera's view; at the band's edge the drag re-anchors,
// so turning back moves the body inward at once. The body eases towards the target at
// `SpeedZ`; only its x changes. Every 2D collision that begins on this object fires a
// success pulse.
#include "platform/core/Component.h"
#include "platform/core/Connection.h"
#include "platform/core/Math.h"
#include "platform/graphics/Fwd.h"
#include "platform/physics2d/Bodies2D.h"

class GameManager;

class SwipeController : public engine::Component, public engine::physics2d::CollisionReceiver2D {
  public:
    /// Injected: the match owner, read for isStarted and called for StartMatch.
    ::GameManager* GameManager = nullptr;
    /// Authored: follow rate; the per-frame interpolation factor is frame time x SpeedZ.
    float SpeedZ = 0;
    /// Authored: world units of target travel for a drag across the full screen width.
    float Sensivity = 0;
    /// Authored: the steered object; its world position is written while steering.
    engine::GameObject* ControllingObject = nullptr;
    /// The position the steered object eases towards (world units).
    engine::Vec3 TargetWorldPos{0, 0, 0};
    /// Full width of the allowed band, from BoundWith on the first frame (world units).
    float BoundX = 0;
    /// Authored: the renderer whose world box width gives BoundX.
    engine::graphics::Renderer* BoundWith = nullptr;
    /// The current target x (world units).
    float PositionRespectToWith = 0;
    /// Pointer x at the anchor (screen pixels).
    float PosX_OnFingerDown = 0;
    /// Steered object's x at the anchor (world units).
    float InitialPlayerPosX = 0;

    /// Global finger-down handler: starts the match once and anchors the drag, unless the
    /// press is over a panel.
    void OnFingerDown(int fingerIndex, engine::Vec2 fingerPos);
    /// Global finger-up handler: lifting changes nothing (steering stops by itself).
    void OnFingerUp(int fingerIndex, engine::Vec2 fingerPos, float timeHeldDown);
    /// True when the panel hit test at the primary pointer finds at least one element.
    bool IsTouchOverUIObject() const;

    void Enabled() override;
    void Start() override;
    void Update() override;
    void Disabled() override;
    void OnCollisionBegin(const engine::physics2d::Collision2D& collision) override;

  private:
    /// Narrows [low, high] to the body x at which all it draws stays in the main camera's
    /// view (at the body's own depth).
    void VisibleBand(float& low, float& high) const;

    // The global gestures, followed while enabled.
    engine::Connection fingerDown_;
    engine::Connection fingerUp_;
};
