/*
 * Builds a container for each scene as it is loaded, under one project-wide container that lives
 * in an engine system. ComposeScene depends on its order: installers register first, then eager
 * services are made, project-wide ones before the scene's, and fields are injected last, so that
 * services and fields can use what any installer registered.
 */
#include "platform/di/Installer.h"

#include <functional>

#include "platform/core/Engine.h"

namespace engine::di {
namespace {
struct CompositionSystem : System {
    explicit CompositionSystem(Engine& engine) : project(nullptr, nullptr, &engine) {}
    Container project;
};

// An inactive object hides its whole subtree, so installers below it do not run.
void CollectInstallers(GameObject& o, std::vector<SceneInstaller*>& out) {
    if (!o.activeSelf()) return;
    o.GetComponents(out);
    for (Transform* child : o.transform().Children()) CollectInstallers(child->gameObject(), out);
}
}  // namespace

void Install(Engine& engine, const DiDef&) {
    if (engine.GetSystem<CompositionSystem>()) return;
    auto sys = std::make_shared<CompositionSystem>(engine);
    sys->project.Register<Engine>().Instance(&engine);  // services built on the engine ask for it
    engine.AddSystem(std::move(sys));
    engine.AddSceneBuiltHook([](Scene& s) { ComposeScene(s); });
}

Container& ProjectContainer(Engine& engine) {
    auto* sys = engine.GetSystem<CompositionSystem>();
    if (!sys) throw std::logic_error("the service container is not installed in this engine");
    return sys->project;
}

Container* SceneContainer(const Scene& s) {
    return static_cast<Container*>(s.userData.get());
}

void ComposeScene(Scene& s) {
    Container& project = ProjectContainer(s.engine());
    auto container = std::make_shared<Container>(&project, &s);
    // The scene's userData shares ownership and keeps the container alive after this function;
    // installers hold a plain pointer.
    s.userData = container;
    container->composing = true;
    std::vector<SceneInstaller*> installers;
    for (GameObject* root : s.GetRootGameObjects()) CollectInstallers(*root, installers);
    for (SceneInstaller* inst : installers) {
        // Set before RegisterServices, since GetContainer dereferences it.
        inst->container_ = container.get();
        inst->RegisterServices();
    }
    project.ResolveEager();
    container->ResolveEager();
    container->InjectScene(s);
    container->composing = false;
}

}  // namespace engine::di
