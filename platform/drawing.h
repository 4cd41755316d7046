// Off-screen pictures and the few drawing operations the calculator needs: filled
// rectangles, plain and scaled copies, PNG images, and a 24-bit pixel buffer.
// Colours are 0x00BBGGRR, as the calculator stores them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/png_file.h"

struct SDL_Surface;

// A picture in device pixels: an off-screen buffer, or a window's surface.
struct Surface;
struct SurfaceRelease {
  void operator()(Surface* surface) const;
};
using SurfaceHandle = std::unique_ptr<Surface, SurfaceRelease>;

// A new off-screen picture, filled with black; null if memory runs out.
SurfaceHandle CreateSurface(int width, int height);
// Starts making a black picture of this size on a thread of its own, which the next
// CreateSurface of that size takes (a CreateSurface of another size drops it): start-up
// clears the window's picture while SDL and X start.
void PrepareSurface(int width, int height);
int SurfaceWidth(const Surface& surface);
int SurfaceHeight(const Surface& surface);

// Anti-aliased strokes for charts, in pixel coordinates (a pixel's centre is at +0.5): each
// pixel takes the colour by the share of it the stroke covers, worked out from its distance
// to the stroke's middle line, so a line is as sharp at every scale as the pixels allow.
// Drawing stays inside the clip rectangle [clipLeft, clipRight) × [clipTop, clipBottom).
struct ClipBox {
  int Left, Top, Right, Bottom;
};
// A segment `width` pixels wide with round ends.
void DrawLineAA(Surface& surface, double x0, double y0, double x1, double y1, double width, uint32_t colour,
                const ClipBox& clip);
// A joined run of segments, each pixel painted once at its strongest cover (no darker knots
// where segments meet): n points at xs[i], ys[i].
void DrawPolylineAA(Surface& surface, const double* xs, const double* ys, size_t n, double width, uint32_t colour,
                    const ClipBox& clip);
// A filled disc.
void FillDiscAA(Surface& surface, double cx, double cy, double radius, uint32_t colour, const ClipBox& clip);
// n discs of one size and colour (a scatter plot), centres placed to a quarter pixel: where
// they overlap each pixel is painted once, at its strongest cover.
void FillDiscsAA(Surface& surface, const double* xs, const double* ys, size_t n, double radius, uint32_t colour,
                 const ClipBox& clip);

// Fills x from left to right − 1 and y from top to bottom − 1.
void FillRect(Surface& surface, int left, int top, int right, int bottom, uint32_t colour);
// Copies a width × height block pixel for pixel; parts outside either picture are skipped.
void CopyRect(const Surface& from, int fromX, int fromY, int width, int height, Surface& to, int toX, int toY);
// Scales the whole of `from` into the rectangle, leaving pure red (255, 0, 0) pixels out
// so that the picture below shows through them.
void CopyScaledKeyed(const Surface& from, Surface& to, int left, int top, int width, int height);

// A copy of the whole picture resized to width × height, pixel for pixel as the scaled
// copies above would place them; null if memory runs out.
SurfaceHandle ScaleSurface(const Surface& from, int width, int height);

// A PNG file as a picture; null when it cannot be read or is larger than `limits`.
SurfaceHandle LoadPng(const std::string& path, const PngLimits& limits = {});
// Starts reading a PNG file on a thread of its own, so that the LoadPng of the same path
// that follows takes the picture without reading it: start-up reads the face while SDL and
// X start. One is kept at a time; a picture nobody asks for is dropped at exit.
void PreloadPng(const std::string& path, const PngLimits& limits = {});
// Writes the picture as a PNG file; false, with the reason in `why`, when it could not be
// written.
bool SavePng(const Surface& surface, const std::string& path, std::string* why = nullptr);

// The pixels as width × height groups of three bytes blue, green, red, row after row with
// no padding; and back into a new picture.
std::vector<uint8_t> ReadBgr24(const Surface& surface);
SurfaceHandle SurfaceFromBgr24(int width, int height, const std::vector<uint8_t>& pixels);

// One pixel as 0x00BBGGRR; 0 outside the picture.
uint32_t PixelAt(const Surface& surface, int x, int y);
