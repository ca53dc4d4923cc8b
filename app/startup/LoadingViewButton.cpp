/*
 * Turns authored steps into the step objects that the scene manager takes along with the scene to
 * load. Each step's routine titles the loading view, waits its seconds, then marks the step done.
 */
#include "app/startup/LoadingViewButton.h"

#include <memory>

#include "app/startup/LoadingView.h"
#include "app/startup/QuarroSceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Shorthands.h"

void LoadingViewButton::OnPointerClick(const engine::ui::PointerEventData&) {
    if (started_) return;
    started_ = true;
    Load(Scene, Steps);
}

void LoadingViewButton::Load(QuarroScene scene, const std::vector<Step>& authored) {
    std::vector<std::shared_ptr<SceneUtils::SceneRequireMethod>> steps;
    for (const Step& s : authored) {
        auto step = std::make_shared<SceneUtils::SceneRequireMethod>();
        step->PercentageValue = s.PercentageValue;
        step->Title = s.Title;
        // The loader keeps the step alive until after it is done.
        step->Callback = RunStep(step.get(), s.Seconds);
        // Moving the pointer leaves the step object where it is, so the raw pointer held by its
        // Callback stays valid.
        steps.push_back(std::move(step));
    }
    SceneUtils::QuarroSceneManager::LoadSceneWithLoadingView(scene, std::move(steps));
}

// Seconds comes by value, so the wait needs nothing from the button, whose scene may be gone.
engine::Routine LoadingViewButton::RunStep(SceneUtils::SceneRequireMethod* step, float seconds) {
    // Runs on the persistent runner, in the "Loading" scene.
    if (auto* view = engine::FindActive<LoadingView>()) view->ShowStep(step->Title);
    co_await engine::WaitForSeconds{seconds};
    step->IsDone = true;
}
