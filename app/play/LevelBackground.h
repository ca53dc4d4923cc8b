#pragma once
// Gives the main camera the level's own background gradient when the level starts.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class LevelBackground : public engine::Component {
  public:
    /// Authored: colours of the top and bottom edges of the screen.
    engine::Color Top{0.62f, 0.84f, 0.98f, 1};
    engine::Color Bottom{0.88f, 0.95f, 1.0f, 1};

    void Start() override;
};
