#pragma once
// Browser build only: the page's touch, mouse, resize and visibility events as SDL events,
// queued for Window::NextEvent (WebWindow.cpp), so the desktop's SdlInput turns them into
// pointer events of the input layer exactly as it does SDL's.
//
// Touches become SDL_FINGER* with positions in 0..1 of the canvas (top-left origin), the
// mouse SDL_MOUSE* in CSS pixels of the canvas (the window's "points"). Touch events are
// consumed (preventDefault), so the browser neither scrolls nor zooms nor sends the mouse
// events it would otherwise make up from them.
#include <SDL2/SDL.h>

namespace engine::render::web {

/// Starts listening on the canvas `selector` (and the page, for drags that leave it).
void ListenToPage(const char* selector, Uint32 windowId);
/// Stops every listener ListenToPage set.
void StopListening(const char* selector);
/// Takes the oldest queued event; false when there is none.
bool PopEvent(SDL_Event& e);
/// True when the page was resized since the last call.
bool TakeResize();

}  // namespace engine::render::web
