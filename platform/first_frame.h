// What we ask of an X window beyond SDL: the first frame, painted by the server as it maps
// the window, and the window's real size.
#pragma once

#include <SDL.h>

// Makes what was last presented into the hidden window its background, so that the X
// server paints it the moment the window maps. Returns the pixmap to pass to
// ForgetMappingPaint once the window is mapped; 0 where there is none (not X, a surface of
// another depth), and then the window shows its first frame when it is presented again.
unsigned long PaintOnMapping(SDL_Window* window);
void ForgetMappingPaint(SDL_Window* window, unsigned long pixmap);

// The client area's size as the X server has it, which SDL does not learn when a window
// manager turns a resize down: it keeps the size it asked for. False where the window is
// not on X.
bool ServerWindowSize(SDL_Window* window, int& width, int& height);
