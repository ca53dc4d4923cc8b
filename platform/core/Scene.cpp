/*
 * Filters the engine's object list down to this scene's undestroyed, parentless objects; without
 * an engine the result is empty.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (!engine_) return roots;
    for (auto& o : engine_->objects())
        if (o && !o->IsDestroyed() && o->scene() == this && !o->transform().Parent())
            roots.push_back(o.get());
    return roots;
}

}  // namespace engine
