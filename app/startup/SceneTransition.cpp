#include "app/startup/SceneTransition.h"

#include "app/data/LogManager.h"
#include "app/startup/QuarroSceneManager.h"
#include "platform/anim/Anim.h"

void SceneTransition::Start() {
    Singleton = this;
}

void SceneTransition::Destroying() {
    // Nothing may find a destroyed overlay through the static.
    if (Singleton == this) Singleton = nullptr;
}

void SceneTransition::TranslateScene(QuarroScene scene) {
    targetScene = scene;
    TransitionAnimation->SetTrigger("Translate");
}

void SceneTransition::AnimEvent() {
    // With no target the loading service would load nothing and never announce a
    // completion, leaving the overlay frozen over the scene for good: play on instead.
    if (targetScene == QuarroScene::None) {
        LogSystem::LogManager::LogWarning(this, "Load point reached without a target scene");
        return;
    }
    const float prevSpeed = TransitionAnimation->speed();
    TransitionAnimation->SetSpeed(0.0f);
    // One restore per overlay: an older one would bring back an older speed on later
    // loads. The connection ends with the overlay; a destroyed one waiting to be freed at the
    // end of the frame restores nothing.
    speedRestore_ = SceneUtils::QuarroSceneManager::OnSceneLoadCompleted().Subscribe(
        [this, prevSpeed](QuarroScene) {
            if (!IsDestroyed() && TransitionAnimation) TransitionAnimation->SetSpeed(prevSpeed);
        });
    SceneUtils::QuarroSceneManager::LoadScene(targetScene);
}
