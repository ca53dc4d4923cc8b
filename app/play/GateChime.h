#pragma once
// Gives the gates their notes: droplets entering a gate for the first time sound a note of
// a pentatonic scale, higher the bigger the gate's factor (2x the root, 3x the next step
// up, ... 10x nearly two octaves up), so a good path is heard rising. A flood of entries
// would smear into one warble, so the notes are spaced: at most one every NoteSpacing
// seconds of game time, each for the biggest gate entered since the one before; entries
// in between are folded into the next note, never queued. The gates are found at run
// time, so it sits in the game scene and serves every level; it hears a gate through the
// gate's announcement of every clone it makes.
#include <vector>

#include "app/audio/AudioType.h"
#include "platform/core/Component.h"
#include "platform/core/Connection.h"

namespace Game::Audio {
class AudioManager;
}
class Multiplier;

class GateChime : public engine::Component {
  public:
    /// Injected: plays the note (the catalogue row of Note) at the note's pitch.
    Game::Audio::AudioManager* AudioManager = nullptr;
    /// The gate note's identifier in the catalogue; its clip is the scale's root.
    Game::Audio::AudioType Note = Game::Audio::AudioType::CollectGold;
    /// Least game time between two notes: four a second at most.
    float NoteSpacing = 0.25f;

    /// Playback pitch of a gate of the given factor: 1 for 2x (and below), rising by the
    /// steps of the major pentatonic scale per factor, capped at 10x.
    static float PitchFor(int factor);

    /// Notes played so far.
    int Chimes() const { return chimes_; }

    void Start() override;
    void Update() override;

  private:
    /// A gate made a clone: its factor is owed a note.
    void Heard(const Multiplier& gate);

    std::vector<engine::Connection> gates_;  // one per gate; they end with this component
    int chimes_ = 0;
    int owedFactor_ = 0;        // biggest factor entered since the last note; 0: none
    double sinceNote_ = 1.0e9;  // game seconds since the last note
};
