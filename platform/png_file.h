// PNG files read and written with libpng straight into and out of SDL surfaces: the only
// image format the calculator uses, so no general image library is loaded for it.
#pragma once

#include <string>

struct SDL_Surface;

// A new 32-bit surface holding the picture at its own size: XRGB8888 with any alpha
// channel dropped (colours kept as stored, the spare byte 0), or ARGB8888 with it kept.
// Every PNG kind is read: palette, grey, 16-bit (cut to its high byte) and interlaced; no
// gamma is applied. Null when the file is missing or is not a readable PNG.
SDL_Surface* ReadPngFile(const std::string& path, bool keepAlpha);

// ReadPngFile in two steps, for reading on another thread: the decoding, which calls no
// SDL function but its allocator, and the surface made around the pixels afterwards on the
// thread that uses it.
struct PngPixels {
  int Width = 0;
  int Height = 0;
  bool Alpha = false;       // ARGB8888 rather than XRGB8888
  void* Pixels = nullptr;   // rows of Width × 4 bytes, from SDL_malloc
};
bool DecodePngFile(const std::string& path, bool keepAlpha, PngPixels& out);
// The surface owning the pixels (which it frees); null, with the pixels freed, if it could
// not be made or there are none.
SDL_Surface* SurfaceOfPng(PngPixels& pixels);

// Writes the surface's colours as an 8-bit RGB PNG without alpha; false when it could
// not be written.
bool WritePngFile(SDL_Surface* surface, const std::string& path);
