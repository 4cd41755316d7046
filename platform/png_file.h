// PNG files read and written with libpng straight into and out of SDL surfaces: the only
// image format the calculator uses, so no general image library is loaded for it. libpng
// itself is loaded when the first picture is read or written, never by a process that
// draws nothing.
#pragma once

#include <string>

struct SDL_Surface;

// The largest picture a reader takes: a file whose header says more is refused before a
// byte of its image is decoded, so a small file that unpacks to gigabytes costs nothing.
struct PngLimits {
  int MaxWidth = 4096;
  int MaxHeight = 4096;
  bool operator==(const PngLimits&) const = default;
};

// Whether libpng could be loaded; `why` says what is missing when not.
bool PngLibraryReady(std::string* why = nullptr);

// The size a PNG file's header gives, read from its first bytes alone (no libpng): false,
// with the reason in a few words, for anything but a regular file that starts as a PNG.
// Like every read here it never waits on a FIFO or a device at the path.
bool ReadPngSize(const std::string& path, int& width, int& height, std::string* why = nullptr);

// A new 32-bit surface holding the picture at its own size: XRGB8888 with any alpha
// channel dropped (colours kept as stored, the spare byte 0), or ARGB8888 with it kept.
// Every PNG kind is read: palette, grey, 16-bit (cut to its high byte) and interlaced; no
// gamma is applied. Null, with the reason in `why`, when the path is missing or no regular
// file, is not a readable PNG, or is larger than `limits`.
SDL_Surface* ReadPngFile(const std::string& path, bool keepAlpha, const PngLimits& limits = {},
                         std::string* why = nullptr);

// ReadPngFile in two steps, for reading on another thread: the decoding, which calls no
// SDL function but its allocator, and the surface made around the pixels afterwards on the
// thread that uses it.
struct PngPixels {
  int Width = 0;
  int Height = 0;
  bool Alpha = false;       // ARGB8888 rather than XRGB8888
  void* Pixels = nullptr;   // rows of Width × 4 bytes, from SDL_malloc
};
bool DecodePngFile(const std::string& path, bool keepAlpha, PngPixels& out, const PngLimits& limits = {},
                   std::string* why = nullptr);
// The surface owning the pixels (which it frees); null, with the pixels freed, if it could
// not be made or there are none.
SDL_Surface* SurfaceOfPng(PngPixels& pixels);

// Writes the surface's colours as an 8-bit RGB PNG without alpha; false, with the reason in
// `why`, when it could not be written.
bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string* why = nullptr);
