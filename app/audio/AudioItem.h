#pragma once
// One entry of the audio manager's pool: a source on the manager's object and the
// identifier it last played.
#include <memory>

#include "app/audio/AudioType.h"
#include "platform/audio/AudioComponents.h"
#include "platform/tween/Tween.h"

namespace Game::Audio {

class AudioItem {
  public:
    explicit AudioItem(engine::audio::AudioSource* source);

    /// The identifier last played here; None until the entry first plays.
    Game::Audio::AudioType AudioType = Game::Audio::AudioType::None;
    /// The pooled source (a component of the manager's object).
    engine::audio::AudioSource* Source = nullptr;
    /// The volume fade running on Source, if any. Whoever takes the entry for another
    /// sound kills it first, so an old fade never drives the new sound's volume.
    engine::tween::TweenHandle Fade;

    /// True while Source exists and plays its clip.
    bool IsActive() const;
    /// True while Source has not been destroyed (only then may it be touched).
    bool HasSource() const;

  private:
    std::weak_ptr<engine::Component> life_;
};

}  // namespace Game::Audio
