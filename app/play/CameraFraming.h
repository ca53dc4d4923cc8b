#pragma once
// Frames the stage in play for whatever screen the game runs on: it sets the distance and
// the offset of the camera inside its rig so that everything the stage draws (see
// PlayArea.h), with Margin round it, fits between the bottom edge of the top bar (Hud) and
// the bottom of the safe area (SafeArea), as wide as the screen allows. On a tall phone
// the camera steps back until the walls are in view; on a tablet it comes closer until
// the course fills the height. A screen wider than the panels' canvas is matched to
// (landscape, square, desktop) is framed as that portrait play area, centred.
//
// It moves the camera by the change of its own offset only, so a shake (which moves it the
// same way) adds on top. A new screen size applies at once; a new stage (the rig going
// down to the second one) eases in at Blend per second.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/graphics/Fwd.h"
#include "platform/ui/Fwd.h"

class Level;

class CameraFraming : public engine::Component {
  public:
    /// Authored: the top bar; the view keeps its content below the bar's bottom edge.
    engine::ui::UIRect* Hud = nullptr;
    /// Authored: the safe area; the view keeps its content above the area's bottom edge.
    engine::ui::UIRect* SafeArea = nullptr;
    /// Authored: world units kept free round the play area.
    float Margin = 0.3f;
    /// Authored: share of the way to a new stage's framing covered per second.
    float Blend = 2.5f;

    /// The camera offset in the rig that frames `stage` for a screen of `screen` pixels.
    engine::Vec3 FrameFor(int stage, engine::Vec2 screen) const;

    void Start() override;
    void Update() override;

  private:
    /// The screen share above the content (the bar) and below it (the home bar).
    void Reserved(engine::Vec2 screen, float& top, float& bottom) const;
    int CurrentStage() const;
    /// The level being played, found once (looking every frame would visit every droplet).
    const Level* TheLevel() const;
    /// Moves the camera by the change from the offset applied so far to `offset`.
    void MoveTo(const engine::Vec3& offset);

    engine::graphics::Camera* camera_ = nullptr;
    std::weak_ptr<engine::Component> level_;
    float rigStartY_ = 0;
    engine::Vec3 applied_{0};  // the offset this component has put on the camera
    engine::Vec3 target_{0};   // the offset it is heading for
    engine::Vec2 screen_{0};   // the screen the offset was made for
    int stage_ = -1;
};
