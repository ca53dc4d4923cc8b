#pragma once
// Shorthands for game code: free functions that act on Engine::Current(), the thread-local
// running engine. They, Time's shorthands (Time.h) and input's (Input.h) are its only users:
// the engine's own code and components reach their engine explicitly (Component::engine()).
#include <string>

#include "platform/core/Engine.h"

namespace engine {

inline GameObject* CreateGameObject(const std::string& name) {
    return Engine::Current().CreateGameObject(name);
}
inline void Destroy(GameObject* o, float delay = 0) {
    Engine::Current().Destroy(o, delay);
}
inline void Destroy(Component* c, float delay = 0) {
    Engine::Current().Destroy(c, delay);
}
inline void DestroyImmediate(GameObject* o) {
    Engine::Current().DestroyImmediate(o);
}
inline void DestroyImmediate(Component* c) {
    Engine::Current().DestroyImmediate(c);
}
inline void KeepAcrossScenes(GameObject* o) {
    Engine::Current().KeepAcrossScenes(o);
}
inline Scene* GetActiveScene() {
    return Engine::Current().GetActiveScene();
}
template <class T>
T* FindActive(bool includeInactive = false) {
    return Engine::Current().FindActive<T>(includeInactive);
}

}  // namespace engine
