// A module's system is reached through Of(engine): an engine whose Install was not called
// for that module refuses, naming the call, rather than quietly doing nothing.
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/anim/Anim.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/physics3d/Physics3DSystem.h"

namespace {

// Calls into each module on an engine where nothing was installed and expects a std::logic_error
// whose text names the install call. A table pairs that name with a function that reaches the
// module, and each row gets an engine of its own. The second test covers the gentler case, a body
// component that still works as plain data.
TEST(NotInstalled, EachModuleRefusesNamingItsInstall) {
    struct Case {
        const char* install;
        std::function<void(engine::Engine&)> reach;
    };
    const Case cases[] = {
        {"input::Install", [](engine::Engine& e) { engine::input::InputSystem::Of(e); }},
        {"input::Install", [](engine::Engine&) { engine::input::PointerHeld(); }},
        {"physics2d::Install",
         [](engine::Engine& e) { engine::physics2d::Physics2DSystem::Of(e); }},
        {"physics3d::Install",
         [](engine::Engine& e) { engine::physics3d::Physics3DSystem::Of(e); }},
        {"anim::Install", [](engine::Engine& e) { engine::anim::AnimationSystem::Of(e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.install);
        // Made before the call even for PointerHeld(), which takes no engine argument.
        engine::Engine bare{engine::Engine::Config{1.0 / 60, false}};
        try {
            c.reach(bare);
            // Reached only if the call did not throw; the loop still goes on to the other modules.
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string(c.install) + " was not called for this engine");
        }
    }
}

TEST(NotInstalled, ABodyInAnEngineWithoutPhysicsIsReportedAndMakesNoBody) {
    engine::Engine bare{engine::Engine::Config{1.0 / 60, false}};
    engine::GameObject* o = bare.CreateGameObject("ball");
    auto* rb = o->AddComponent<engine::physics2d::Rigidbody2D>();
    // Adding the component does not throw, but its body id stays null.
    EXPECT_TRUE(rb->id().IsNull());
    rb->SetVelocity({1, 2});  // kept for a body that never comes
    EXPECT_EQ(rb->velocity(), engine::Vec2(1, 2));
}

}  // namespace
