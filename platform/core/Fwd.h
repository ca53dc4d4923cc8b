#pragma once
// Names of the core types, for headers that only hold pointers or references to them.
namespace engine {

class SceneLoad;
class Component;
class Engine;
class GameObject;
class Routine;
class Scene;
class SceneSource;
class System;
class Transform;
struct AppSettings;
struct FrameTime;
struct RoutineHandle;

}  // namespace engine
