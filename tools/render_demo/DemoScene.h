#pragma once
// A sample frame in the game's style, drawn with the render layer and the mesh builders
// only (no scene): it is the visual reference for the look and a smoke test of every kind
// of draw.
#include <vector>

#include "platform/graphics/Mesh.h"
#include "platform/render/Render.h"

namespace demo {

class DemoScene {
  public:
    DemoScene();
    /// Records one frame at time `t` seconds (the stream and the bar move with it).
    void Draw(engine::render::Renderer& r, float t);

  private:
    void DrawWorld(engine::render::Renderer& r, float t);
    void DrawUI(engine::render::Renderer& r);
    void BuildDroplets(float t, glm::vec2 glassCenter);

    engine::graphics::Mesh plankRest_;  ///< the bar as modelled
    engine::graphics::Mesh plank_;      ///< the bar with its bend applied, rebuilt per frame
    std::vector<glm::vec3> droplets_;
};

}  // namespace demo
