#pragma once
// A hinged prop that flips open and shut when the player's character is near and the
// player clicks it: the pointer is over the prop's collider and button 0 goes down. Each
// click toggles at once, also while the other animation still plays. TableFlipL and
// TableFlipR differ only in their controller field and state names.
#include <string>

#include "platform/anim/Fwd.h"
#include "platform/core/Component.h"
#include "platform/core/Fwd.h"
#include "platform/core/Routine.h"
#include "platform/physics3d/Receivers3D.h"

class HingedProp : public engine::Component, public engine::physics3d::PointerReceiver3D {
  public:
    /// The character must be closer than this (world units) for a click to count.
    static constexpr float kReach = 15.0f;

    /// True while open; false from the first frame on, whatever was authored.
    bool open = false;
    /// Authored, may be empty: the player's character. Without it the prop never reacts.
    engine::GameObject* Player = nullptr;

    void Start() override;
    void OnMouseOver(const engine::physics3d::PointerHit3D& hit) override;

  protected:
    HingedProp(std::string openingState, std::string closingState);
    /// The controller that plays the states.
    virtual engine::anim::Animator* Controller() const = 0;

    /// Logs, plays the opening state, marks the prop open.
    engine::Routine opening();
    /// Logs, plays the closing state, marks the prop closed.
    engine::Routine closing();

  private:
    std::string openingState_;
    std::string closingState_;
};
