#pragma once
// The view of the "Loading" scene: a fill bar and a percent label that follow the scene
// loading service's progress reports, and a caption that loading steps may set.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class LoadingView : public engine::MonoBehaviour {
  public:
    /// Authored: the bar; its fill amount is the progress (0..1).
    engine::ui::Image* Fill = nullptr;
    /// Authored, may be empty: shows the progress as "NN %".
    engine::ui::Text* Percent = nullptr;
    /// Authored, may be empty: the running step's title.
    engine::ui::Text* Caption = nullptr;

    /// Shows `percent` (0..100, clamped).
    void ShowProgress(float percent);
    /// Shows a step's title.
    void ShowStep(const std::string& title);

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::SubscriptionId subscription_ = 0;
};
