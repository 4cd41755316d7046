// The inside of a Surface, shared by the platform files that draw with SDL.
#pragma once

#include <SDL.h>

struct Surface {
  SDL_Surface* Sdl;  // XRGB8888 when we made it; a window's own format when borrowed
  bool Owned;        // false for a borrowed window surface
};

// 0x00BBGGRR as a pixel value of the surface's format.
inline Uint32 MapColour(const SDL_Surface* surface, uint32_t colour) {
  return SDL_MapRGB(surface->format, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
