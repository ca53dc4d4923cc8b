/*
 * Describes four components to the asset registry so that scene files can hold them. Plain members
 * go through the registry's field handling, while the shaker's envelope uses the ReadCurve and
 * WriteCurve pair. Those two must agree on one JSON shape, since a curve written by one is read
 * back by the other.
 */
#include "app/play/SteeringTypes.h"

#include <string>

#include "app/play/CameraController.h"
#include "app/play/CameraShaker.h"
#include "app/play/SetPolygonCollider3D.h"
#include "app/play/SwipeController.h"
#include "app/startup/GameManager.h"
#include "platform/anim/ClipCodec.h"
#include "platform/assets/Registry.h"
#include "platform/graphics/Renderer.h"

namespace {

namespace anim = engine::anim;
namespace assets = engine::assets;

// The envelope as authored: {"interpolation": "smooth", "keys": [[0, 1], [1, 0]]}; a
// missing interpolation is smooth (ease in and out between keys).
void ReadCurve(CameraShaker& shaker, const nlohmann::json& j, assets::ReadContext& ctx) {
    if (!j.is_object() || !j.contains("keys"))
        ctx.Fail("expected {\"keys\": [[time, value], ...]}");
    // The default curve supplies the interpolation when the JSON has none; its own keys are
    // cleared before the authored ones go in.
    anim::Curve curve = CameraShaker::DefaultCurve();
    if (j.contains("interpolation"))
        assets::FieldCodec<anim::Interpolation>::Read(j["interpolation"], curve.interpolation, ctx);
    std::vector<engine::Vec2> keys;
    assets::FieldCodec<std::vector<engine::Vec2>>::Read(j["keys"], keys, ctx);
    if (keys.empty()) ctx.Fail("a curve needs at least one key");
    curve.keys.clear();
    for (const engine::Vec2& k : keys) {
        // Equal times are accepted: 0, 0.5, 0.5 passes, while 0.5 followed by 0.2 is reported.
        if (!curve.keys.empty() && k.x < curve.keys.back().time)
            ctx.Fail("keys must be in time order");
        curve.keys.push_back({k.x, k.y});
    }
    shaker.Curve = std::move(curve);
}

nlohmann::json WriteCurve(const CameraShaker& shaker, assets::WriteContext& ctx) {
    nlohmann::json keys = nlohmann::json::array();
    for (const anim::Key& k : shaker.Curve.keys) keys.push_back({k.time, k.value});
    // The interpolation is written even when it is smooth, so a curve that left it out gains the
    // entry once saved.
    return {{"interpolation",
             assets::FieldCodec<anim::Interpolation>::Write(shaker.Curve.interpolation, ctx)},
            {"keys", keys}};
}

}  // namespace

// The quoted names are the keys used in scene files; changing one stops existing files from
// matching, whereas renaming only the C++ member does not.
void RegisterSteeringTypes() {
    // The fields set on the first frame or while steering are not registered.
    assets::Register<SwipeController>("SwipeController")
        .Field("SpeedZ", &SwipeController::SpeedZ)
        .Field("Sensivity", &SwipeController::Sensivity)
        .Field("ControllingObject", &SwipeController::ControllingObject)
        .Field("BoundWith", &SwipeController::BoundWith)
        .Injected("GameManager", &SwipeController::GameManager);
    assets::Register<CameraController>("CameraController")
        .Field("moveTimeY", &CameraController::moveTimeY);
    assets::Register<CameraShaker>("CameraShaker")
        .Field("Amount", &CameraShaker::Amount)
        .Field("Duration", &CameraShaker::Duration)
        .Field("Speed", &CameraShaker::Speed)
        .Custom("Curve", ReadCurve, WriteCurve)
        .Field("DeltaMovement", &CameraShaker::DeltaMovement);
    assets::Register<SetPolygonCollider3D>("SetPolygonCollider3D");
}
