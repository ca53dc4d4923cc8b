/*
 * Checks the dependency container alone and then as part of scene loading. Services are registered
 * in a project-wide parent or in a scene's own child, built on first request or at install time,
 * and handed to the injected fields of components. Lookups go from child to parent and not the
 * other way. The scene tests need di::Install on the engine and RegisterNeedy before the scene is
 * loaded.
 */
#include <gtest/gtest.h>

#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/di/Installer.h"

using namespace engine;

namespace {
// Counts Service constructions across the whole program, so a test that reads it has to reset it
// first.
int g_made = 0;
struct Service {
    Service() { ++g_made; }
};
struct Dependent {
    Service* s;
    explicit Dependent(Service* s_) : s(s_) {}
};
struct Needy : Component {
    Service* service = nullptr;
    Dependent* dependent = nullptr;
    bool sawInjectionInWake = false;
    // Records what was set at the moment of waking; checking the fields afterwards could not show
    // that injection came first.
    void Wake() override { sawInjectionInWake = service && dependent; }
};
struct ComposingRoot : di::SceneInstaller {
    bool lazy = false;
    void RegisterServices() override {
        // Service goes into the parent container and Dependent into the scene's own, so building
        // Dependent must look upwards. The scene container has to have a parent here.
        auto& project = *GetContainer().Parent();
        auto b = project.Register<Service>().Construct();
        if (!lazy) b.Eager();
        GetContainer().Register<Dependent>().Construct<Service>();
    }
};
}  // namespace

TEST(Container, FallsThroughToParentAndMakesSingleInstances) {
    g_made = 0;
    di::Container parent;
    di::Container child(&parent);
    parent.Register<Service>().Construct();
    child.Register<Dependent>().Construct<Service>();
    EXPECT_EQ(g_made, 0);  // on demand
    // Dependent is registered in the child but its Service only in the parent, so this request
    // builds both.
    Dependent* d = child.Resolve<Dependent>();
    EXPECT_EQ(d->s, parent.Resolve<Service>());
    EXPECT_EQ(child.Resolve<Dependent>(), d);
    EXPECT_EQ(g_made, 1);
    // The parent does not see the child's registrations. TryResolve reports that with null,
    // Resolve by throwing.
    EXPECT_EQ(parent.TryResolve<Dependent>(), nullptr);
    EXPECT_THROW(parent.Resolve<Dependent>(), di::ResolveError);
}

TEST(Container, ReplaceReplacesAndEagerCreatesAtInstall) {
    g_made = 0;
    di::Container c;
    Service a, b;
    // Constructing a and b already raised the count to 2, so it is reset again.
    g_made = 0;
    c.Register<Service>().Instance(&a);
    c.Replace<Service>().Instance(&b);
    EXPECT_EQ(c.Resolve<Service>(), &b);
    di::Container e;
    e.Register<Service>().Construct().Eager();
    // Marking a service eager builds nothing by itself; ResolveEager does.
    EXPECT_EQ(g_made, 0);
    e.ResolveEager();
    EXPECT_EQ(g_made, 1);
}

// Needy's injected fields, as its registration declares them.
void RegisterNeedy() {
    assets::Register<Needy>("Needy")
        .Injected("service", &Needy::service)
        .Injected("dependent", &Needy::dependent);
}

TEST(Composition, SceneIsComposedAndInjectedBeforeWakeAndProjectRegistrationsOutliveIt) {
    g_made = 0;
    Engine engine{Engine::Config{1.0 / 60, false}};
    di::Install(engine);
    RegisterNeedy();
    Needy* needy = nullptr;
    engine.RegisterScene("S", [&](Scene& s) {
        GameObject* root = engine.CreateUnborn("root", &s);
        root->AddComponent<ComposingRoot>();
        GameObject* inactive = engine.CreateUnborn("inactive", &s);
        inactive->SetActive(false);
        // The pointer is captured by reference and filled in while the scene is being built, so it
        // is usable only after the load.
        needy = inactive->AddComponent<Needy>();
    });
    engine.RegisterScene("Empty", [](Scene&) {});
    engine.LoadSceneNow("S");
    EXPECT_EQ(g_made, 1);                // eager, in the project-wide container
    ASSERT_NE(needy->service, nullptr);  // inactive objects are injected too
    // Needy has not woken yet because its object was inactive. Activating it runs Wake, by which
    // time the fields are already filled.
    needy->gameObject().SetActive(true);
    EXPECT_TRUE(needy->sawInjectionInWake);
    Service* s = needy->service;
    engine.LoadSceneNow("Empty");
    // The same address as before the scene change shows that the project container kept its
    // instance and did not build a second one.
    EXPECT_EQ(di::ProjectContainer(engine).Resolve<Service>(), s);
}

TEST(Composition, AnotherSceneBuiltHookLeavesCompositionOn) {
    Engine engine{Engine::Config{1.0 / 60, false}};
    di::Install(engine);
    RegisterNeedy();
    bool otherRan = false;
    // Added after di::Install, so it would switch composition off if adding a hook replaced the
    // earlier ones.
    engine.AddSceneBuiltHook([&](Scene&) { otherRan = true; });
    Needy* needy = nullptr;
    engine.RegisterScene("S", [&](Scene& s) {
        engine.CreateUnborn("root", &s)->AddComponent<ComposingRoot>();
        needy = engine.CreateUnborn("needy", &s)->AddComponent<Needy>();
    });
    engine.LoadSceneNow("S");
    EXPECT_TRUE(otherRan);
    EXPECT_TRUE(needy->sawInjectionInWake);
}
