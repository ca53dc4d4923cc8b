// Water drains off a slope: the shipped droplet template poured onto a bare ramp, the game
// run headless. A liquid keeps no slope of itself, so 2 s after the pour nothing rests on
// the ramp: every droplet has run off its low end.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/play/DropletSize.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/Bodies2D.h"
#include "tests/gamerender/SceneApp.h"

namespace gamerender_test {
namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr float kLength = 6.0f;  // metres along the ramp
const engine::Vec2 kTop(-3.0f, 2.0f);
constexpr float kResting = 0.5f;  // m/s: slower than this on the ramp is resting on it

/// A pour onto a ramp `degrees` steep, and how it is poured.
struct Ramp {
    float degrees;
    int droplets;
    double period;  // seconds between droplets
};

void PrintTo(const Ramp& r, std::ostream* os) {
    *os << r.droplets << " droplets every " << r.period << " s onto " << r.degrees << " degrees";
}

nlohmann::json RampScene(const Ramp& ramp) {
    const float a = glm::radians(ramp.degrees);
    const engine::Vec2 low = kTop + kLength * engine::Vec2(std::cos(a), -std::sin(a));
    return {{"objects",
             {{{"id", 1},
               {"name", "Ramp"},
               {"components",
                {{{"type", "EdgeCollider2D"},
                  {"points", {{kTop.x, kTop.y}, {low.x, low.y}}},
                  {"friction", 0.0}}}}}}}};
}

/// Droplets that rest on the ramp: above it, within two diameters, between its ends, and
/// all but still.
int RestingOnRamp(const Ramp& ramp) {
    std::string skip;
    const auto app =
        StartSceneApp(RampScene(ramp), "Ramp", {.fixedDt = kDt, .seed = 2, .headless = true}, skip);
    if (!app) {
        ADD_FAILURE() << "the game did not start: " << skip;
        return -1;
    }
    engine::GameObject* droplet = engine::Resources::Load(app->engine(), "Templates/Droplet");
    if (!droplet) return -1;
    // Poured from just above the ramp's high end, then 2 s to run off.
    const float a = glm::radians(ramp.degrees);
    const engine::Vec2 along(std::cos(a), -std::sin(a)), up(std::sin(a), std::cos(a));
    const engine::Vec2 spout = kTop + 0.6f * along + 0.5f * up;
    const int pourFrames = static_cast<int>(std::lround(ramp.droplets * ramp.period / kDt));
    double next = 0;
    int poured = 0;
    for (int frame = 0; frame < pourFrames + static_cast<int>(2.0 / kDt); ++frame) {
        for (; poured < ramp.droplets && next <= frame * kDt; next += ramp.period, ++poured)
            (void)engine::Instantiate(droplet, engine::Vec3(spout, 0), engine::Quat(1, 0, 0, 0));
        app->Step();
    }
    int resting = 0;
    for (const DropletSize* d : app->engine().FindAllActive<DropletSize>()) {
        const engine::Vec2 p(d->transform().Position());
        const float s = glm::dot(p - kTop, along), h = glm::dot(p - kTop, up);
        const auto* body = d->gameObject().GetComponent<engine::physics2d::Rigidbody2D>();
        const bool still = !body || glm::length(body->velocity()) < kResting;
        resting += s >= 0 && s <= kLength && h >= 0 && h <= 0.4f && still;
    }
    RemoveSceneFolders();
    return resting;
}

class RampDrainTest : public ::testing::TestWithParam<Ramp> {};

TEST_P(RampDrainTest, NothingRestsOnTheRampTwoSecondsAfterThePour) {
    EXPECT_EQ(RestingOnRamp(GetParam()), 0) << "droplets hold a slope of water on the ramp";
}

INSTANTIATE_TEST_SUITE_P(Pours, RampDrainTest,
                         ::testing::Values(Ramp{20.0f, 60, 0.05}, Ramp{20.0f, 150, 0.025}),
                         [](const auto& info) {
                             return std::to_string(info.param.droplets) + "DropletsAt" +
                                    std::to_string(static_cast<int>(info.param.degrees)) +
                                    "Degrees";
                         });

}  // namespace
}  // namespace gamerender_test
