// The inside of a Surface, shared by the platform files that draw with SDL.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstring>

struct Surface {
  SDL_Surface* Sdl;  // XRGB8888 unless loaded from a file in another format
};

// 0x00BBGGRR as a pixel value of the surface's format.
inline Uint32 MapColour(const SDL_Surface* surface, uint32_t colour) {
  return SDL_MapRGB(surface->format, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// SDL's own fill and same-format copy take tens of microseconds for a display-sized area
// here, far more than the memory traffic needs; for 32-bit pictures of one format these
// plain row loops do the same work. Both clip to the pictures and return false when they
// cannot act (other formats), leaving the caller to use SDL.
inline bool FastFill(SDL_Surface* to, SDL_Rect area, Uint32 pixel) {
  if (to->format->BytesPerPixel != 4 || SDL_MUSTLOCK(to)) return false;
  const int x0 = std::max(0, area.x), y0 = std::max(0, area.y);
  const int x1 = std::min(to->w, area.x + area.w), y1 = std::min(to->h, area.y + area.h);
  for (int y = y0; y < y1; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + y * to->pitch);
    std::fill(row + x0, row + std::max(x0, x1), pixel);
  }
  return true;
}

inline bool FastCopy(const SDL_Surface* from, SDL_Rect source, SDL_Surface* to, int toX, int toY) {
  if (from->format->format != to->format->format || from->format->BytesPerPixel != 4 || SDL_MUSTLOCK(from) ||
      SDL_MUSTLOCK(to)) {
    return false;
  }
  // Clip the source to its picture, then the target to its own, moving both together.
  if (source.x < 0) { toX -= source.x; source.w += source.x; source.x = 0; }
  if (source.y < 0) { toY -= source.y; source.h += source.y; source.y = 0; }
  source.w = std::min(source.w, from->w - source.x);
  source.h = std::min(source.h, from->h - source.y);
  if (toX < 0) { source.x -= toX; source.w += toX; toX = 0; }
  if (toY < 0) { source.y -= toY; source.h += toY; toY = 0; }
  source.w = std::min(source.w, to->w - toX);
  source.h = std::min(source.h, to->h - toY);
  if (source.w <= 0 || source.h <= 0) return true;
  for (int y = 0; y < source.h; ++y) {
    const Uint8* src = static_cast<const Uint8*>(from->pixels) + (source.y + y) * from->pitch + source.x * 4;
    Uint8* dst = static_cast<Uint8*>(to->pixels) + (toY + y) * to->pitch + toX * 4;
    std::memmove(dst, src, static_cast<size_t>(source.w) * 4);
  }
  return true;
}
