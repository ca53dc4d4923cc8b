/*
 * Shows loading progress as a bar fill and a rounded percent label, fed by the scene manager's
 * progress callback for as long as the view is enabled.
 */
#include "app/startup/LoadingView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/startup/QuarroSceneManager.h"
#include "platform/ui/Ui.h"

void LoadingView::Enabled() {
    // Replaces the authored bar and label values, which would otherwise show until a report
    // arrives.
    ShowProgress(0);
    progress_ = SceneUtils::QuarroSceneManager::OnProgressChangedCallback().Subscribe(
        [this](float percent) { ShowProgress(percent); });
}

void LoadingView::Start() {
    if (LoadAlone == QuarroScene::None || SceneUtils::QuarroSceneManager::LoadingViewBusy()) return;
    LoadingViewButton::Load(LoadAlone, AloneSteps);
}

void LoadingView::Disabled() {
    // Progress is followed while the view is enabled.
    progress_.Disconnect();
}

void LoadingView::ShowProgress(float percent) {
    // A report of 42.6 gives a fill of 0.426 and the label "43 %".
    const float p = std::clamp(percent, 0.0f, 100.0f);
    if (Fill) Fill->fillAmount = p / 100.0f;
    if (Percent) Percent->text = std::to_string(static_cast<int>(std::lround(p))) + " %";
}

void LoadingView::ShowStep(const std::string& title) {
    if (Caption) Caption->text = title;
}
