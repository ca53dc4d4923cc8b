#pragma once
// Scene composition. di::Install(engine) gives the engine a project-wide container and makes
// every scene load compose the scene: a fresh scene container whose parent is the
// project-wide one, the RegisterServices of every installer component on the scene's
// active objects, the eager registrations, and injection into every component of the
// scene, all before any of them wakes.
#include <memory>

#include "platform/core/Component.h"
#include "platform/di/Container.h"

namespace engine::di {

/// Base of a scene's composition root.
class SceneInstaller : public Component {
  public:
    /// Makes the scene's registrations; called while the scene's container is built.
    virtual void RegisterServices() = 0;
    /// The container of the scene this installer belongs to.
    Container& GetContainer() const { return *container_; }

  private:
    friend void ComposeScene(Scene&);
    Container* container_ = nullptr;
};

/// Settings of the composition module (none yet).
struct DiDef {};
/// Adds composition to the engine (once); the project-wide container lives as long as it
/// and has the engine itself registered (Construct<Engine, ...>() passes it).
void Install(Engine& engine, const DiDef& def = {});
/// The project-wide container of `engine`.
Container& ProjectContainer(Engine& engine);
/// The container of a composed scene (null for scenes loaded before Install).
Container* SceneContainer(const Scene& s);
/// Builds and runs the scene's container (what Install hooks into scene loading).
void ComposeScene(Scene& s);

}  // namespace engine::di
