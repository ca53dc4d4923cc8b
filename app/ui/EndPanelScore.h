#pragma once
// The score on an end panel, "delivered / target", counted up from 0 when the panel comes
// up. On the win panel it is what the level's last container took in (its count at the
// break and what poured in after), and one to three stars light as the count passes the
// target and the margins above it; on the lose panel it is how close the stage came. The
// stars are shown, never saved (the log has a line of them: "Delivered 225 / 185, 2 of 3
// stars"). Counts on unscaled time: the lose panel stops the game.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Fwd.h"

class EndPanelScore : public engine::Component {
  public:
    /// Authored: shows "delivered / target".
    engine::ui::Text* Count = nullptr;
    /// Authored, may be empty (the lose panel): the three stars, in order.
    engine::ui::Image* Star1 = nullptr;
    engine::ui::Image* Star2 = nullptr;
    engine::ui::Image* Star3 = nullptr;
    /// Authored: true on the win panel (the delivery), false on the lose panel (the count
    /// of the stage being played).
    bool Delivered = true;
    /// Authored: seconds the count takes to climb.
    float CountUpSeconds = 0.7f;
    /// Authored: delivered / target at which the second and third stars light.
    float TwoStars = 1.1f;
    float ThreeStars = 1.2f;
    /// Authored: colours of a lit and an unlit star.
    engine::Color LitColor{1.0f, 0.76f, 0.03f, 1.0f};
    engine::Color UnlitColor{0.85f, 0.87f, 0.9f, 1.0f};

    /// Stars earned for `delivered` against `target`: 1, 2 or 3 (0 short of the target).
    int StarsFor(int delivered, int target) const;
    /// "delivered / target".
    static std::string CountText(int delivered, int target);

    /// The count shown now, and the stars lit now.
    int ShownCount() const { return shown_; }
    int LitStars() const { return lit_; }

    void Enabled() override;
    void Update() override;

  private:
    void Show(int count);
    engine::ui::Image* StarAt(int k) const;

    int delivered_ = 0;
    int target_ = 0;
    int shown_ = 0;
    int lit_ = 0;
    float elapsed_ = 0;
};
