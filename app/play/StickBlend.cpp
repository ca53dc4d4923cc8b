/*
 * Keeps the bar's collider in step with its drawn bend, and ends the stage when the bar breaks.
 * Start checks the profile against the collider and records the straight height, which Update
 * needs to place the points each frame. Break removes the component, so it is the last step.
 */
#include "app/play/StickBlend.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "app/play/CameraController.h"
#include "app/play/Required.h"
#include "app/startup/GameManager.h"
#include "app/startup/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/Shorthands.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics2d/Bodies2D.h"

void StickBlend::Start() {
    BendMesh = gameObject().GetComponent<engine::graphics::SkinnedMeshRenderer>();
    auto& edge = *EdgeCollider;
    // Every profile entry reshapes the collider point of the same index.
    if (edge.points.size() < ColliderPoints.size()) {
        throw std::logic_error("StickBlend.ColliderPoints has " +
                               std::to_string(ColliderPoints.size()) + " entries but " +
                               "EdgeCollider only " + std::to_string(edge.points.size()) +
                               " points");
    }
    yMax = edge.points.at(0).y;
    CurrentColliderPoints.assign(ColliderPoints.size(), engine::Vec2(0));
}

void StickBlend::Update() {
    auto& edge = *EdgeCollider;
    if (CurrentColliderPoints.size() != ColliderPoints.size() ||
        edge.points.size() < ColliderPoints.size()) {
        return;  // not set up (its first frame failed): nothing to reshape
    }
    const float w = Required(BendMesh, "StickBlend.BendMesh").ShapeWeight(0);
    for (std::size_t k = 0; k < ColliderPoints.size(); ++k) {
        // Measured from yMax and not from the last frame's y, so the bend follows the weight both
        // ways. With yMax 0, a profile y of -0.4 and weight 50, the point sinks 0.2.
        const float sink = w * std::fabs(yMax - ColliderPoints[k].y) / 100.0f;
        CurrentColliderPoints[k] = engine::Vec2(edge.points[k].x, yMax - sink);
    }
    edge.SetPoints(CurrentColliderPoints);
}

void StickBlend::Break() {
    Broken->SetActive(true);
    engine::GameObject* secondStage = Level->SecondCamPos;
    // A bar marked isLevelEnd wins even when the level has a second stage.
    if (!isLevelEnd && secondStage) {
        Required(CameraController::singleton, "CameraController.singleton")
            .MoveToPosY(secondStage->transform().Position().y);
    } else {
        GameManager->WinGame();
    }
    EdgeCollider->SetEnabled(false);
    Required(BendMesh, "StickBlend.BendMesh").SetEnabled(false);
    engine::Destroy(this);
}
