#include "app/audio/AudioItem.h"

namespace Game::Audio {

AudioItem::AudioItem(engine::audio::AudioSource* source)
    : Source(source),
      life_(source ? source->weak_from_this() : std::weak_ptr<engine::Component>()) {}

bool AudioItem::IsActive() const {
    const auto alive = life_.lock();
    return alive && !Source->IsDestroyed() && Source->IsPlaying();
}

}  // namespace Game::Audio
