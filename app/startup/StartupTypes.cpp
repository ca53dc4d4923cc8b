/*
 * Makes the start-up components known to the asset registry under the names scene files use, with
 * the fields a file may set, and clears the container holder that would otherwise carry over from
 * one engine to the next.
 */
#include "app/startup/StartupTypes.h"

#include "app/startup/ContainerManager.h"
#include "app/startup/DontDestroy.h"
#include "app/startup/GameInstaller.h"
#include "app/startup/GameScenePreloader.h"
#include "app/startup/LoadingView.h"
#include "app/startup/LoadingViewButton.h"
#include "app/startup/OpeningInstaller.h"
#include "app/startup/QuarroCouroutine.h"
#include "app/startup/SceneTransition.h"
#include "platform/assets/Registry.h"

namespace droplets {

void RegisterStartupTypes() {
    // ResetStartupState leaves this flag set, so the registrations outlast an engine and a second
    // one in the same process does not repeat them.
    static bool done = false;
    if (done) return;
    done = true;
    namespace assets = engine::assets;
    // Registering this field needs the complete SceneTransition type, hence its header above,
    // although the type itself is registered in RegisterFlowTypes.
    assets::Register<Game::Installers::OpeningInstaller>("OpeningInstaller")
        .Field("sceneTransition", &Game::Installers::OpeningInstaller::sceneTransition);
    GameInstaller::Register();
    assets::Register<Telvo::Utils::DontDestroy>("DontDestroy");
    assets::Register<Game::Installers::GameScenePreloader>("GameScenePreloader");
    assets::Register<Timer::QuarroCouroutine>("QuarroCouroutine");
    assets::Register<LoadingView>("LoadingView")
        .Field("Fill", &LoadingView::Fill)
        .Field("Percent", &LoadingView::Percent)
        .Field("Caption", &LoadingView::Caption)
        .Field("LoadAlone", &LoadingView::LoadAlone)
        .Field("AloneSteps", &LoadingView::AloneSteps);
    assets::Register<LoadingViewButton>("LoadingViewButton")
        .Field("Scene", &LoadingViewButton::Scene)
        .Field("Steps", &LoadingViewButton::Steps);
}

void ResetStartupState() {
    Game::Installers::ContainerManager::Reset();
}

}  // namespace droplets
