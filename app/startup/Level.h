#pragma once
// The root component of every level resource: tells the game where the level's second
// stage lies, if it has one.
#include "platform/core/Component.h"
#include "platform/core/Fwd.h"

class GameManager;

class Level : public engine::Component {
  public:
    /// Injected: the match owner (the level itself does not use it).
    ::GameManager* GameManager = nullptr;
    /// Authored, optional: when set, the level has a second stage and this object's world y
    /// is the camera height there; when unset, the level has one stage.
    engine::GameObject* SecondCamPos = nullptr;
};
