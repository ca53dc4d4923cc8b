#pragma once
// A tweened value that counts how often the tween read and wrote it.
#include "platform/tween/Tween.h"

template <class T>
struct Probe {
    T value{};
    int gets = 0;
    int sets = 0;

    engine::tween::Getter<T> Get() {
        return [this] {
            ++gets;
            return value;
        };
    }
    engine::tween::Setter<T> Set() {
        return [this](T v) {
            ++sets;
            value = v;
        };
    }
};

// Steps `manager` `frames` times by `dt` seconds.
inline void RunFrames(engine::tween::TweenManager& manager, int frames, float dt) {
    for (int i = 0; i < frames; ++i) manager.Update(dt);
}
