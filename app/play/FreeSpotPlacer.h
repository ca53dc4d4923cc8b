#pragma once
// Keeps a panel element (the start panel's text) over empty space: every frame it moves
// the element up or down, as little as it can from where it would rather be, to where its
// rect (grown by Grow, for a pulsing element) covers nothing the stage draws on screen (see
// PlayArea.h) and not the element Avoid either (the hint, which has a place of its own). It
// would rather be in the middle of Band (the safe area); it stays inside Band, Gap from its
// edges. Where no place is free at its full size it tries smaller, down to LeastScale (a
// tablet's course fills the screen); where none is free even so it takes, at full size,
// the place it covers least of. The place is found again only when the camera, the screen
// or the avoided element moves.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Fwd.h"

class FreeSpotPlacer : public engine::Component {
  public:
    /// Authored: the element stays inside this rect.
    engine::ui::UIRect* Band = nullptr;
    /// Authored, optional: another element this one keeps clear of.
    engine::ui::UIRect* Avoid = nullptr;
    /// Authored: canvas units kept free from the band's edges and from Avoid.
    float Gap = 16;
    /// Authored: how much larger than its rect the element may be drawn (a pulse).
    float Grow = 1;
    /// Authored: the smallest scale the element may be drawn at to find a free place.
    float LeastScale = 1;

    /// True when the element's rect covers nothing the stage draws.
    bool Clear() const { return clear_; }

    /// After the camera has been placed for the frame.
    void AfterUpdate() override;

  private:
    /// What the placement depends on; it is made again only when this changes.
    struct Key {
        engine::Vec3 camera{0};
        engine::Vec2 screen{0};
        engine::Vec2 avoid{0};
        bool operator==(const Key&) const = default;
    };
    bool clear_ = false;
    bool placed_ = false;
    Key key_;
};
