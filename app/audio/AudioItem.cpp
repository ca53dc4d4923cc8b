/*
 * Pairs the raw source pointer with a weak reference, which is tested first; a null source leaves
 * it empty, hence expired.
 */
#include "app/audio/AudioItem.h"

namespace Game::Audio {

AudioItem::AudioItem(engine::audio::AudioSource* source)
    : Source(source),
      life_(source ? source->weak_from_this() : std::weak_ptr<engine::Component>()) {}

bool AudioItem::IsActive() const {
    return HasSource() && Source->IsPlaying();
}

bool AudioItem::HasSource() const {
    return !life_.expired() && !Source->IsDestroyed();
}

}  // namespace Game::Audio
