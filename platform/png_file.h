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

// Writes the surface's colours as an 8-bit RGB PNG without alpha; false when it could
// not be written.
bool WritePngFile(SDL_Surface* surface, const std::string& path);
