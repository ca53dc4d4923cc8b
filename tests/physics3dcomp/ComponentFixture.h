#pragma once
// An engine per test with the 3D physics system, an input system and a few builders.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics3d/Bodies3D.h"

namespace physics3dcomp_test {

using namespace engine;
using namespace engine::physics3d;

class ComponentTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    Engine engine{Engine::Config{kDt, false}};
    Physics3DSystem& physics = physics3d::Install(engine);
    input::InputSystem& in = input::Install(engine);

    GameObject* Ball(Vec3 position, float radius = 0.5f, bool kinematic = false) {
        GameObject* o = engine.CreateGameObject("ball");
        o->transform().SetPosition(position);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetKinematic(kinematic);
        o->AddComponent<SphereCollider>()->radius = radius;
        o->GetComponent<SphereCollider>()->Rebuild();
        return o;
    }
    /// A static 20 x 1 x 20 box whose top face is at y = topY.
    GameObject* Floor(float topY = 0.0f) {
        GameObject* o = engine.CreateGameObject("floor");
        o->transform().SetPosition({0, topY - 0.5f, 0});
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {20, 1, 20};
        box->Rebuild();
        return o;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick();
    }
};

}  // namespace physics3dcomp_test
