#pragma once
// The view of the "Loading" scene: a fill bar and a percent label that follow the scene
// loading service's progress reports, and a caption that loading steps may set. Started on
// its own (no load through the loading view under way, as with --scene Loading), it loads
// LoadAlone itself through the loading view with AloneSteps, so its bar shows that load's
// progress instead of standing at 0 %.
#include <string>
#include <vector>

#include "app/startup/LoadingViewButton.h"
#include "app/startup/QuarroScene.h"

#include "platform/core/Component.h"
#include "platform/core/Connection.h"
#include "platform/ui/Fwd.h"

class LoadingView : public engine::Component {
  public:
    /// Authored: the bar; its fill amount is the progress (0..1).
    engine::ui::Image* Fill = nullptr;
    /// Authored, may be empty: shows the progress as "NN %".
    engine::ui::Text* Percent = nullptr;
    /// Authored, may be empty: the running step's title.
    engine::ui::Text* Caption = nullptr;
    /// Authored: the scene loaded when the view was started on its own (None: nothing).
    QuarroScene LoadAlone = QuarroScene::None;
    /// Authored: the loading steps of that load.
    std::vector<LoadingViewButton::Step> AloneSteps;

    /// Shows `percent` (0..100, clamped).
    void ShowProgress(float percent);
    /// Shows a step's title.
    void ShowStep(const std::string& title);

    void Enabled() override;
    void Start() override;
    void Disabled() override;

  private:
    engine::Connection progress_;  // while enabled
};
