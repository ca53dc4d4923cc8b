#pragma once
// The bar under a container. Its drawn plank bends through blend shape 0 of the skinned mesh
// on its own object (the counter sets the weight); every frame the bar reshapes its edge
// collider to the same bend, so that droplets rest on the bent surface. Break() shows the
// broken bar, lets the droplets fall, and either takes the camera down to the level's second
// stage or wins the match.
//
// Bend of collider point k at weight w (0..100): y = yMax - w * |yMax - ColliderPoints[k].y|
// / 100, so every point sinks from the straight bar toward the authored full bend, never up.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/graphics/Fwd.h"
#include "platform/physics2d/Fwd.h"

class Level;
class GameManager;

class StickBlend : public engine::Component {
  public:
    /// Injected: the level root; its SecondCamPos marks a second stage.
    ::Level* Level = nullptr;
    /// Injected: the match owner, told of the win.
    ::GameManager* GameManager = nullptr;
    /// Authored: the bar's collision surface (object-local polyline).
    engine::physics2d::EdgeCollider2D* EdgeCollider = nullptr;
    /// Authored: the fully bent profile; entry k gives the y of collider point k (x unused).
    std::vector<engine::Vec2> ColliderPoints;
    /// The reshaped polyline written to the collider every frame.
    std::vector<engine::Vec2> CurrentColliderPoints;
    /// The drawn bar: the skinned mesh on this object, taken on the first frame.
    engine::graphics::SkinnedMeshRenderer* BendMesh = nullptr;
    /// y of the collider's first point before any bending.
    float yMax = 0;
    /// Authored: true for the bar whose break wins the level.
    bool isLevelEnd = false;
    /// Authored: the broken bar, inactive until the break.
    engine::GameObject* Broken = nullptr;

    /// Shows Broken; moves the camera to the second stage (a first-stage bar of a level that
    /// has one) or wins; switches the collider and the drawn bar off; removes this component.
    void Break();

    void Start() override;
    /// Reshapes the collider to the mesh's current bend.
    void Update() override;
};
