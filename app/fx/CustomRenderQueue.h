#pragma once
// Makes the renderer on its object draw regardless of the depth buffer, so a sprite shows
// over geometry in front of it. The renderer gets its own copy of its material: the shared
// material, and every other renderer using it, keeps its depth test.
#include "platform/core/Component.h"
#include "platform/graphics/Material.h"

class CustomRenderQueue : public engine::Component {
  public:
    void Start() override;

  private:
    engine::graphics::CompareFunction comparison = engine::graphics::CompareFunction::LessEqual;
};
