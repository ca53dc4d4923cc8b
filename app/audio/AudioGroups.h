#pragma once
// Turns bursts of requests for one short sound into an evenly spaced, capped series of
// one-shots: the break group plays BreakBrick, the positive group plays Positive, both on
// Source. A request only raises its group's counter; the group's routine drains it, one
// play at least 0.05 s of game time after the one before, at most 10 plays owed.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioComponents.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class AudioGroups : public engine::Component {
  public:
    /// The scene's instance; set on its first frame, cleared when it is destroyed.
    static AudioGroups* singleton;

    /// The source both groups play their one-shots on (they overlap).
    engine::audio::AudioSource* Source = nullptr;
    /// Clip of the break group.
    std::shared_ptr<engine::audio::Clip> BreakBrick;
    /// Clip of the positive group.
    std::shared_ptr<engine::audio::Clip> Positive;
    /// Plays the break group still owes, 0 to 10 (the one whose spacing runs included).
    std::int32_t countShot = 0;
    /// Plays the positive group still owes, 0 to 10.
    std::int32_t countShotPositive = 0;

    /// Asks for one more BreakBrick play unless 10 are owed already.
    void PlayBrickBreak();
    /// Asks for one more Positive play unless 10 are owed already.
    void PlayMultiply();
    /// The break group's routine: drains countShot with clip.
    engine::Routine Play(std::shared_ptr<engine::audio::Clip> clip);
    /// The positive group's routine: drains countShotPositive with clip.
    engine::Routine PlayPositive(std::shared_ptr<engine::audio::Clip> clip);

    void Start() override;
    void Destroying() override;

  private:
    engine::Routine Drain(std::int32_t& count, std::shared_ptr<engine::audio::Clip> clip);
};
