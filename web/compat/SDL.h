// App code includes SDL2 as <SDL.h>; the browser build has only its subset.
#pragma once
#include <SDL2/SDL.h>
