#include "app/play/GateChime.h"

#include <algorithm>
#include <cmath>

#include "app/audio/AudioManager.h"
#include "app/play/Multiplier.h"
#include "platform/core/Engine.h"

namespace {

// Semitones above the root of the major pentatonic scale (C D E G A, C' D' E' G'): every
// note sits well over the music's chords, so no two gates clash.
constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19};
constexpr int kLowestFactor = 2;

}  // namespace

float GateChime::PitchFor(int factor) {
    const int last = static_cast<int>(std::size(kScale)) - 1;
    const int step = std::clamp(factor - kLowestFactor, 0, last);
    return std::exp2(static_cast<float>(kScale[step]) / 12.0f);
}

void GateChime::Start() {
    // The level is composed with the scene, so its gates exist by the first frame.
    for (Multiplier* m : engine().FindAllActive<Multiplier>(true))
        gates_.push_back(m->Cloned().Subscribe(
            [this](const Multiplier& gate, engine::GameObject&) { Heard(gate); }));
}

void GateChime::Heard(const Multiplier& gate) {
    owedFactor_ = std::max({owedFactor_, gate.multiplyCount, 1});
}

void GateChime::Update() {
    sinceNote_ += engine().time().delta;
    if (owedFactor_ == 0 || sinceNote_ < NoteSpacing) return;
    ++chimes_;
    if (AudioManager) AudioManager->Play(Note, false, 0.0f, PitchFor(owedFactor_));
    owedFactor_ = 0;
    sinceNote_ = 0.0;
}
