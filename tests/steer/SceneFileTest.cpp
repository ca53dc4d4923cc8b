// The authored fields as the game scene's file gives them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/fx/ParticleManager.h"
#include "app/fx/ParticleTypes.h"
#include "app/play/CameraController.h"
#include "app/play/CameraShaker.h"
#include "app/play/SteeringTypes.h"
#include "app/play/SwipeController.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Graphics.h"

namespace {

using nlohmann::json;

// Each test gets its own engine. The constructor registers the component types before a test body
// can call Build, because the documents name their components by strings such as
// "SwipeController".
struct SceneFileTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    SceneFileTest() {
        engine::graphics::RegisterGraphicsTypes();
        RegisterSteeringTypes();
        RegisterParticleTypes();
        engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);
    }
    // The destructor body runs before the members are destroyed, so the scene is emptied while the
    // engine is still whole.
    ~SceneFileTest() override { engine.Clear(); }
    // Returns only the objects without a parent, in document order. The JSON arrives already
    // parsed, and "Test.json" is merely the name handed over with it.
    std::vector<engine::GameObject*> Build(const json& doc) {
        return engine::assets::BuildDocument(doc, "Test.json", engine.GetActiveScene());
    }
};

TEST_F(SceneFileTest, GameSceneFieldsAreRead) {
    // Objects and components carry ids from one number range, and fields refer to them by id.
    // ControllingObject points at object 20, which appears later in the list, so a forward
    // reference has to resolve too.
    const json doc = json::parse(R"({"objects": [
      {"id": 1, "name": "Managers", "components": [
        {"type": "SwipeController", "id": 2, "SpeedZ": 12, "Sensivity": 14,
         "ControllingObject": 20, "BoundWith": 30},
        {"type": "ParticleManager", "id": 3, "splat": {"resource": "Templates/Splat"}}]},
      {"id": 10, "name": "CameraRig", "components": [
        {"type": "CameraController", "id": 11, "moveTimeY": 1.5}]},
      {"id": 12, "name": "Main Camera", "parent": 10, "position": [0, 0, -16], "components": [
        {"type": "Camera", "id": 13, "isMain": true},
        {"type": "CameraShaker", "id": 14, "Amount": [0.5, 0.5, 2], "Duration": 0.4,
         "Speed": 20, "DeltaMovement": false,
         "Curve": {"interpolation": "linear", "keys": [[0, 1], [0.5, 0.2], [1, 0]]}}]},
      {"id": 20, "name": "Funnel", "parent": 10, "position": [0, 2, 0]},
      {"id": 30, "name": "PlayArea", "components": [
        {"type": "ShapeRenderer", "id": 31, "size": [9, 18]}]}
    ]})");
    const std::vector<engine::GameObject*> roots = Build(doc);
    // Five objects are listed, but 12 and 20 have parent 10. That leaves Managers, CameraRig and
    // PlayArea as roots 0, 1 and 2, the indexes used below.
    ASSERT_EQ(roots.size(), 3u);

    auto* swipe = roots[0]->GetComponent<SwipeController>();
    ASSERT_NE(swipe, nullptr);
    EXPECT_EQ(swipe->SpeedZ, 12.0f);
    EXPECT_EQ(swipe->Sensivity, 14.0f);
    ASSERT_NE(swipe->ControllingObject, nullptr);
    EXPECT_EQ(swipe->ControllingObject->name(), "Funnel");
    // The file gives the id of the PlayArea object (30), not of its renderer (31); the field must
    // still end up holding that object's ShapeRenderer.
    EXPECT_EQ(swipe->BoundWith, roots[2]->GetComponent<engine::graphics::ShapeRenderer>());
    auto* particles = roots[0]->GetComponent<ParticleManager>();
    ASSERT_NE(particles->splat, nullptr);
    // Compares pointers: the reference in the file and a load by path must give the same object,
    // not two equal copies.
    EXPECT_EQ(particles->splat, engine::Resources::Load(engine, "Templates/Splat"));

    EXPECT_EQ(roots[1]->GetComponent<CameraController>()->moveTimeY, 1.5f);
    // Main Camera is child 0 of the rig because it is listed before Funnel, the rig's other child.
    auto* shaker = roots[1]->transform().GetChild(0)->gameObject().GetComponent<CameraShaker>();
    ASSERT_NE(shaker, nullptr);
    EXPECT_EQ(shaker->Amount, engine::Vec3(0.5f, 0.5f, 2));
    EXPECT_EQ(shaker->Duration, 0.4f);
    EXPECT_EQ(shaker->Speed, 20.0f);
    EXPECT_FALSE(shaker->DeltaMovement);
    EXPECT_EQ(shaker->Curve.interpolation, engine::anim::Interpolation::Linear);
    // 0.25 lies halfway between the keys (0, 1) and (0.5, 0.2), so a linear curve gives 1 - 0.5 *
    // 0.8 = 0.6.
    EXPECT_FLOAT_EQ(engine::anim::EvaluateCurve(shaker->Curve, 0.25f), 0.6f);
}

TEST_F(SceneFileTest, DefaultEnvelopeEasesFromOneToZero) {
    const engine::anim::Curve curve = CameraShaker::DefaultCurve();
    EXPECT_EQ(engine::anim::EvaluateCurve(curve, 0), 1.0f);
    // A straight line would also pass through 0.5 here. It is the check at 0.1 that tells the
    // eased curve apart, since a line would give 0.9 there.
    EXPECT_FLOAT_EQ(engine::anim::EvaluateCurve(curve, 0.5f), 0.5f);
    EXPECT_EQ(engine::anim::EvaluateCurve(curve, 1), 0.0f);
    // Flat at both ends: the first tenth loses far less than a tenth.
    EXPECT_GT(engine::anim::EvaluateCurve(curve, 0.1f), 0.95f);
}

TEST_F(SceneFileTest, BadEnvelopesFailWithTheirField) {
    // In turn: no keys at all, an unknown interpolation name, key times that run backwards (1,
    // then 0), and an array where an object is expected.
    for (const char* curve : {R"({"keys": []})", R"({"interpolation": "bouncy", "keys": [[0, 1]]})",
                              R"({"keys": [[1, 0], [0, 1]]})", R"([0, 1])"}) {
        SCOPED_TRACE(curve);
        json doc = {{"objects",
                     {{{"id", 1},
                       {"name", "Main Camera"},
                       {"components",
                        {{{"type", "CameraShaker"}, {"id", 2}, {"Curve", json::parse(curve)}}}}}}}};
        // Caught by hand instead of with EXPECT_THROW because the message is checked as well: it
        // has to name the field at fault. ADD_FAILURE does not return, so the remaining curves are
        // still tried.
        try {
            Build(doc);
            ADD_FAILURE() << "loaded";
        } catch (const engine::assets::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("Curve"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
