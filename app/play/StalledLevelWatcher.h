#pragma once
// Ends a level that can no longer be won. Once every spout has poured its last droplet and
// the current stage's bar still stands, the level is lost when
//   - every droplet outside the stage's container is asleep or gone (switched off, or below
//     the container, where nothing falls back up into it), or
//   - no new droplet has entered the container for StallSeconds and none outside it is still
//     on its way (faster than RestSpeed), or
//   - no new droplet has entered it for GiveUpSeconds at all (droplets carried round for
//     ever by something that moves).
// It then calls GameManager.LooseGame() once and logs "Level lost: out of droplets". The
// spouts and containers are those of the level the scene was composed with (found below
// it when the watcher starts), so it sits in the game scene and serves every level. The current
// stage is the topmost container still counting; a bar that breaks starts the clock again for the
// next stage.
//
//   watching -> (emission over) stalling -> lost (done for this scene)
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fwd.h"

class GameManager;
class Level;
class FluidEmitter;
class LevelEndDropletCounter;

class StalledLevelWatcher : public engine::Component {
  public:
    /// Injected: the match owner, told of the loss.
    ::GameManager* GameManager = nullptr;
    /// Injected: the level being played; its spouts and containers are watched. Left null
    /// (a watcher added by code), every spout and container in the engine is.
    ::Level* Level = nullptr;
    /// Authored: seconds without a new droplet in the container, with nothing on its way.
    float StallSeconds = 3.0f;
    /// Authored: seconds without a new droplet in the container, whatever still moves.
    float GiveUpSeconds = 12.0f;
    /// Authored: a droplet slower than this (m/s) is not on its way anywhere.
    float RestSpeed = 0.5f;

    /// True once this watcher has called the level lost.
    bool Lost() const { return lost_; }

    /// Keeps the level's spouts and containers (composed with the scene, so there by now).
    void Start() override;
    void Update() override;

  private:
    /// What the droplets outside the stage's container are doing.
    struct Survey {
        int awake = 0;   // not asleep and not gone
        int moving = 0;  // of those, faster than RestSpeed
    };
    Survey SurveyDroplets(const LevelEndDropletCounter& stage) const;
    /// The topmost container that still counts (each goes when its bar breaks), or null.
    LevelEndDropletCounter* CurrentStage() const;
    /// True when every spout has poured its last droplet (and there is one).
    bool EmissionOver() const;
    void Lose();

    // Kept, not looked for every frame: a search of the engine visits every droplet.
    using Kept = std::weak_ptr<engine::Component>;
    /// The spouts and containers on `o` and below it, inactive ones included.
    static void Keep(const engine::GameObject& o, std::vector<Kept>& spouts,
                     std::vector<Kept>& containers);
    std::vector<Kept> spouts_;
    std::vector<Kept> containers_;

    LevelEndDropletCounter* stage_ = nullptr;  // the counter being watched
    int peak_ = 0;                             // its highest count so far
    float sinceProgress_ = 0;  // game seconds since emission ended or a droplet came in
    float sinceSurvey_ = 0;
    bool lost_ = false;
};
