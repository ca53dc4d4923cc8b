#include "app/startup/SceneTransition.h"

#include <memory>

#include "app/data/LogManager.h"
#include "app/startup/QuarroSceneManager.h"
#include "platform/anim/Anim.h"

void SceneTransition::Start() {
    Singleton = this;
}

void SceneTransition::OnDestroy() {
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
    // The handler stays installed until the next transition; by a later load the overlay
    // may be gone.
    std::weak_ptr<engine::Component> overlay = weak_from_this();
    SceneUtils::QuarroSceneManager::OnSceneLoadCompleted.Set([overlay, prevSpeed](QuarroScene) {
        auto alive = overlay.lock();
        if (!alive || alive->IsDestroyed()) return;
        auto* self = static_cast<SceneTransition*>(alive.get());
        if (self->TransitionAnimation) self->TransitionAnimation->SetSpeed(prevSpeed);
    });
    SceneUtils::QuarroSceneManager::LoadScene(targetScene);
}
