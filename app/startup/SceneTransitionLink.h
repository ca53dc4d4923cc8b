#pragma once
// The scene transition overlay is its own component, written apart from the opening scene.
// Registering it in a container or reading it from a scene file needs its complete type;
// until app/startup/SceneTransition.h exists only the pointer is known and the opening
// scene simply has no overlay to register.
class SceneTransition;

#if __has_include("app/startup/SceneTransition.h")
#include "app/startup/SceneTransition.h"
#define DROPLETS_HAS_SCENE_TRANSITION 1
#else
#define DROPLETS_HAS_SCENE_TRANSITION 0
#endif
