// Off-screen pictures and their drawing operations, in software SDL surfaces.
#include "platform/drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/png_file.h"
#include "platform/sdl_surface.h"
#include "platform/startup_timing.h"

namespace {

constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_XRGB8888;

// An unscaled copy leaving pure red out, for two pictures of our own format. SDL's keyed
// blit takes a slow general path; this loop is a plain select the compiler vectorizes.
void CopyKeyed(const Surface& from, Surface& to, int left, int top) {
  const int x0 = std::max(0, -left);
  const int y0 = std::max(0, -top);
  const int x1 = std::min(from.Sdl->w, to.Sdl->w - left);
  const int y1 = std::min(from.Sdl->h, to.Sdl->h - top);
  if (x0 >= x1 || y0 >= y1) return;
  if (SDL_MUSTLOCK(to.Sdl)) SDL_LockSurface(to.Sdl);
  constexpr Uint32 kKey = 0xFF0000;  // pure red in XRGB8888
  for (int y = y0; y < y1; ++y) {
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from.Sdl->pixels) + y * from.Sdl->pitch);
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(to.Sdl->pixels) + (y + top) * to.Sdl->pitch) + left;
    for (int x = x0; x < x1; ++x) dst[x] = (src[x] & 0xFFFFFF) == kKey ? dst[x] : src[x];
  }
  if (SDL_MUSTLOCK(to.Sdl)) SDL_UnlockSurface(to.Sdl);
}

SurfaceHandle Adopt(SDL_Surface* sdl) {
  if (sdl == nullptr) return nullptr;
  return SurfaceHandle(new Surface{sdl});
}

// The picture PreloadPng is reading, until the next LoadPng: that one takes it when it
// asks for the same file, or drops it, so that a picture read ahead is never handed out
// later when the file may have changed.
class Preloaded {
 public:
  ~Preloaded() {
    SDL_Surface* unused = nullptr;
    Take({}, {}, unused);
  }
  // The reading thread only decodes; the surface is made on the thread that takes it, as
  // SDL's surfaces are.
  void Start(const std::string& path, const PngLimits& limits) {
    std::lock_guard<std::mutex> lock(lock_);
    if (reader_.joinable()) return;
    path_ = path;
    limits_ = limits;
    reader_ = std::thread([this] { DecodePngFile(path_, false, pixels_, limits_); });
  }
  // True, with the picture (null if the file could not be read), when the picture being
  // read ahead is of `path` within the same limits; any other is dropped.
  bool Take(const std::string& path, const PngLimits& limits, SDL_Surface*& picture) {
    std::lock_guard<std::mutex> lock(lock_);
    if (!reader_.joinable()) return false;
    reader_.join();
    const bool same = path_ == path && limits_ == limits;
    if (same) {
      picture = SurfaceOfPng(pixels_);
    } else {
      SDL_free(pixels_.Pixels);
      pixels_ = {};
    }
    return same;
  }

 private:
  std::mutex lock_;
  std::thread reader_;
  std::string path_;
  PngLimits limits_;
  PngPixels pixels_;
};

// The black picture PrepareSurface is making, until the next CreateSurface.
class Prepared {
 public:
  ~Prepared() { SDL_free(Take(0, 0)); }
  void Start(int width, int height) {
    std::lock_guard<std::mutex> lock(lock_);
    if (maker_.joinable() || width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    maker_ = std::thread([this] {
      const size_t size = static_cast<size_t>(width_) * height_ * 4;
      pixels_ = SDL_malloc(size);
      if (pixels_ != nullptr) std::memset(pixels_, 0, size);
    });
  }
  // The pixels (from SDL_malloc) when the picture being made has this size; any other is
  // dropped.
  void* Take(int width, int height) {
    std::lock_guard<std::mutex> lock(lock_);
    if (!maker_.joinable()) return nullptr;
    maker_.join();
    void* pixels = pixels_;
    pixels_ = nullptr;
    if (width == width_ && height == height_) return pixels;
    SDL_free(pixels);
    return nullptr;
  }

 private:
  std::mutex lock_;
  std::thread maker_;
  int width_ = 0;
  int height_ = 0;
  void* pixels_ = nullptr;
};

Prepared& ThePrepared() {
  static Prepared prepared;
  return prepared;
}

Preloaded& ThePreloaded() {
  static Preloaded preloaded;
  return preloaded;
}

}  // namespace

void SurfaceRelease::operator()(Surface* surface) const {
  if (surface == nullptr) return;
  SDL_FreeSurface(surface->Sdl);
  delete surface;
}

SurfaceHandle CreateSurface(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  if (void* pixels = ThePrepared().Take(width, height)) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, kPictureFormat);
    if (surface == nullptr) {
      SDL_free(pixels);
    } else {
      surface->flags &= ~SDL_PREALLOC;  // the surface frees the pixels with SDL_free
      return Adopt(surface);
    }
  }
  return Adopt(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPictureFormat));
}

void PrepareSurface(int width, int height) { ThePrepared().Start(width, height); }

int SurfaceWidth(const Surface& surface) { return surface.Sdl->w; }
int SurfaceHeight(const Surface& surface) { return surface.Sdl->h; }

void FillRect(Surface& surface, int left, int top, int right, int bottom, uint32_t colour) {
  if (right <= left || bottom <= top) return;
  SDL_Rect area{left, top, right - left, bottom - top};
  if (!FastFill(surface.Sdl, area, MapColour(surface.Sdl, colour))) {
    SDL_FillRect(surface.Sdl, &area, MapColour(surface.Sdl, colour));
  }
}

namespace {

// A pixel of a 32-bit picture blended toward `colour` by cover 0..1.
inline void Blend(Uint32* pixel, const SDL_PixelFormat* format, uint32_t colour, double cover) {
  const int a = static_cast<int>(cover * 256.0 + 0.5);
  if (format->format == kPictureFormat) {
    // Our own pictures: the channels in place, without SDL's general conversion.
    const Uint32 from = *pixel;
    const int r0 = (from >> 16) & 0xFF, g0 = (from >> 8) & 0xFF, b0 = from & 0xFF;
    const int r1 = colour & 0xFF, g1 = (colour >> 8) & 0xFF, b1 = (colour >> 16) & 0xFF;
    const Uint32 r = static_cast<Uint32>(r0 + (((r1 - r0) * a) >> 8));
    const Uint32 g = static_cast<Uint32>(g0 + (((g1 - g0) * a) >> 8));
    const Uint32 b = static_cast<Uint32>(b0 + (((b1 - b0) * a) >> 8));
    *pixel = (from & 0xFF000000u) | (r << 16) | (g << 8) | b;
    return;
  }
  Uint8 r, g, b;
  SDL_GetRGB(*pixel, format, &r, &g, &b);
  auto mix = [a](int from, int to) { return static_cast<Uint8>(from + (((to - from) * a) >> 8)); };
  *pixel = SDL_MapRGB(format, mix(r, colour & 0xFF), mix(g, (colour >> 8) & 0xFF), mix(b, (colour >> 16) & 0xFF));
}

// How much of a pixel at distance d from a stroke's middle a stroke of half width h covers:
// a linear ramp one pixel wide around the edge.
inline double Cover(double d, double h) { return std::clamp(h + 0.5 - d, 0.0, 1.0); }

double SegmentDistance(double px, double py, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = x0 + t * dx - px, ey = y0 + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

struct PixelBox {
  int X0, Y0, X1, Y1;
};

PixelBox BoxOf(const SDL_Surface* to, const ClipBox& clip, double left, double top, double right, double bottom) {
  PixelBox b;
  b.X0 = std::max({0, clip.Left, static_cast<int>(std::floor(left))});
  b.Y0 = std::max({0, clip.Top, static_cast<int>(std::floor(top))});
  b.X1 = std::min({to->w, clip.Right, static_cast<int>(std::ceil(right)) + 1});
  b.Y1 = std::min({to->h, clip.Bottom, static_cast<int>(std::ceil(bottom)) + 1});
  return b;
}

Uint32* PixelRow(SDL_Surface* to, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(to->pixels) + y * to->pitch); }

bool Drawable(const SDL_Surface* to) { return to->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(to); }

// Far outside the picture a coordinate is clamped, so that the box arithmetic never
// overflows; a stroke that far away shows nothing anyway.
double Tame(double v) { return std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : 0.0; }

}  // namespace

void DrawLineAA(Surface& surface, double x0, double y0, double x1, double y1, double width, uint32_t colour,
                const ClipBox& clip) {
  const double xs[2] = {x0, x1};
  const double ys[2] = {y0, y1};
  DrawPolylineAA(surface, xs, ys, 2, width, colour, clip);
}

void DrawPolylineAA(Surface& surface, const double* xs, const double* ys, size_t n, double width, uint32_t colour,
                    const ClipBox& clip) {
  SDL_Surface* to = surface.Sdl;
  if (n == 0 || !Drawable(to)) return;
  const double h = std::max(width, 0.5) / 2;
  const double reach = h + 1.0;
  // The cover of each pixel near the run, strongest over the segments, then one blend each.
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  for (size_t i = 0; i < n; ++i) {
    left = std::min(left, Tame(xs[i]));
    right = std::max(right, Tame(xs[i]));
    top = std::min(top, Tame(ys[i]));
    bottom = std::max(bottom, Tame(ys[i]));
  }
  const PixelBox all = BoxOf(to, clip, left - reach, top - reach, right + reach, bottom + reach);
  if (all.X0 >= all.X1 || all.Y0 >= all.Y1) return;
  const int w = all.X1 - all.X0;
  std::vector<float> cover(static_cast<size_t>(w) * static_cast<size_t>(all.Y1 - all.Y0), 0.0f);
  for (size_t i = 0; i + 1 < n || (n == 1 && i == 0); ++i) {
    const double ax = Tame(xs[i]), ay = Tame(ys[i]);
    const double bx = n == 1 ? ax : Tame(xs[i + 1]), by = n == 1 ? ay : Tame(ys[i + 1]);
    const PixelBox b = BoxOf(to, clip, std::min(ax, bx) - reach, std::min(ay, by) - reach, std::max(ax, bx) + reach,
                             std::max(ay, by) + reach);
    for (int y = b.Y0; y < b.Y1; ++y) {
      float* row = cover.data() + static_cast<size_t>(y - all.Y0) * static_cast<size_t>(w);
      for (int x = b.X0; x < b.X1; ++x) {
        const double c = Cover(SegmentDistance(x + 0.5, y + 0.5, ax, ay, bx, by), h);
        if (c > row[x - all.X0]) row[x - all.X0] = static_cast<float>(c);
      }
    }
    if (n == 1) break;
  }
  for (int y = all.Y0; y < all.Y1; ++y) {
    Uint32* pixels = PixelRow(to, y);
    const float* row = cover.data() + static_cast<size_t>(y - all.Y0) * static_cast<size_t>(w);
    for (int x = all.X0; x < all.X1; ++x) {
      if (row[x - all.X0] > 0) Blend(pixels + x, to->format, colour, row[x - all.X0]);
    }
  }
}

void FillDiscAA(Surface& surface, double cx, double cy, double radius, uint32_t colour, const ClipBox& clip) {
  SDL_Surface* to = surface.Sdl;
  if (!Drawable(to) || !(radius > 0)) return;
  cx = Tame(cx);
  cy = Tame(cy);
  const PixelBox b = BoxOf(to, clip, cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1);
  for (int y = b.Y0; y < b.Y1; ++y) {
    Uint32* pixels = PixelRow(to, y);
    for (int x = b.X0; x < b.X1; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      const double c = std::clamp(radius + 0.5 - d, 0.0, 1.0);
      if (c > 0) Blend(pixels + x, to->format, colour, c);
    }
  }
}

void FillDiscsAA(Surface& surface, const double* xs, const double* ys, size_t n, double radius, uint32_t colour,
                 const ClipBox& clip) {
  SDL_Surface* to = surface.Sdl;
  if (!Drawable(to) || !(radius > 0) || n == 0) return;
  const PixelBox all = BoxOf(to, clip, clip.Left, clip.Top, clip.Right, clip.Bottom);
  if (all.X0 >= all.X1 || all.Y0 >= all.Y1) return;
  const int w = all.X1 - all.X0, h = all.Y1 - all.Y0;
  // One stamp of cover per quarter-pixel offset of the centre: 16 small squares.
  const int reach = static_cast<int>(std::ceil(radius + 1.0));
  const int side = 2 * reach + 1;
  std::vector<float> stamps(static_cast<size_t>(16 * side * side));
  for (int q = 0; q < 16; ++q) {
    const double ox = (q % 4) * 0.25, oy = (q / 4) * 0.25;
    for (int dy = 0; dy < side; ++dy) {
      for (int dx = 0; dx < side; ++dx) {
        const double d = std::hypot(dx - reach + 0.5 - ox, dy - reach + 0.5 - oy);
        stamps[static_cast<size_t>((q * side + dy) * side + dx)] = static_cast<float>(std::clamp(radius + 0.5 - d, 0.0, 1.0));
      }
    }
  }
  std::vector<float> cover(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f);
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) continue;
    const double qx = std::floor(std::clamp(xs[i], -1e6, 1e6) * 4 + 0.5), qy = std::floor(std::clamp(ys[i], -1e6, 1e6) * 4 + 0.5);
    const int px = static_cast<int>(std::floor(qx / 4)), py = static_cast<int>(std::floor(qy / 4));
    const int q = static_cast<int>(qx - px * 4.0) + 4 * static_cast<int>(qy - py * 4.0);
    const float* stamp = stamps.data() + static_cast<size_t>(q * side * side);
    for (int dy = 0; dy < side; ++dy) {
      const int y = py - reach + dy;
      if (y < all.Y0 || y >= all.Y1) continue;
      float* row = cover.data() + static_cast<size_t>(y - all.Y0) * static_cast<size_t>(w);
      for (int dx = 0; dx < side; ++dx) {
        const int x = px - reach + dx;
        if (x < all.X0 || x >= all.X1) continue;
        row[x - all.X0] = std::max(row[x - all.X0], stamp[dy * side + dx]);
      }
    }
  }
  for (int y = all.Y0; y < all.Y1; ++y) {
    Uint32* pixels = PixelRow(to, y);
    const float* row = cover.data() + static_cast<size_t>(y - all.Y0) * static_cast<size_t>(w);
    for (int x = all.X0; x < all.X1; ++x) {
      if (row[x - all.X0] > 0) Blend(pixels + x, to->format, colour, row[x - all.X0]);
    }
  }
}

void CopyRect(const Surface& from, int fromX, int fromY, int width, int height, Surface& to, int toX, int toY) {
  if (width <= 0 || height <= 0) return;
  SDL_Rect source{fromX, fromY, width, height};
  if (FastCopy(from.Sdl, source, to.Sdl, toX, toY)) return;
  SDL_Rect target{toX, toY, width, height};
  // A plain copy: the source's colour key, if any, must not punch holes here.
  SDL_SetColorKey(from.Sdl, SDL_FALSE, 0);
  SDL_SetSurfaceBlendMode(from.Sdl, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(from.Sdl, &source, to.Sdl, &target);
}

void CopyScaledKeyed(const Surface& from, Surface& to, int left, int top, int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (from.Sdl->w == width && from.Sdl->h == height && from.Sdl->format->format == kPictureFormat &&
      to.Sdl->format->format == kPictureFormat) {
    CopyKeyed(from, to, left, top);
    return;
  }
  SDL_SetSurfaceBlendMode(from.Sdl, SDL_BLENDMODE_NONE);
  SDL_SetColorKey(from.Sdl, SDL_TRUE, SDL_MapRGB(from.Sdl->format, 255, 0, 0));
  SDL_Rect target{left, top, width, height};
  SDL_BlitScaled(from.Sdl, nullptr, to.Sdl, &target);
  SDL_SetColorKey(from.Sdl, SDL_FALSE, 0);
}

SurfaceHandle ScaleSurface(const Surface& from, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SurfaceHandle scaled = CreateSurface(width, height);
  if (!scaled) return nullptr;
  SDL_SetSurfaceBlendMode(from.Sdl, SDL_BLENDMODE_NONE);
  SDL_SetColorKey(from.Sdl, SDL_FALSE, 0);
  SDL_BlitScaled(from.Sdl, nullptr, scaled->Sdl, nullptr);
  return scaled;
}

SurfaceHandle LoadPng(const std::string& path, const PngLimits& limits) {
  StartupPhaseTimer timer(StartupPhase::SkinImages);
  if (SDL_Surface* preloaded = nullptr; ThePreloaded().Take(path, limits, preloaded)) return Adopt(preloaded);
  // Decoded straight into our one pixel format: one format everywhere keeps blits, colour
  // keys and pixel reads simple, and no second copy of the picture is ever made.
  return Adopt(ReadPngFile(path, false, limits));
}

void PreloadPng(const std::string& path, const PngLimits& limits) { ThePreloaded().Start(path, limits); }

bool SavePng(const Surface& surface, const std::string& path, std::string* why) {
  return WritePngFile(surface.Sdl, path, why);
}

std::vector<uint8_t> ReadBgr24(const Surface& surface) {
  const int width = surface.Sdl->w;
  const int height = surface.Sdl->h;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  if (SDL_ConvertPixels(width, height, surface.Sdl->format->format, surface.Sdl->pixels, surface.Sdl->pitch,
                        SDL_PIXELFORMAT_BGR24, pixels.data(), width * 3) != 0) {
    pixels.clear();
  }
  return pixels;
}

SurfaceHandle SurfaceFromBgr24(int width, int height, const std::vector<uint8_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 3) return nullptr;
  SurfaceHandle surface = CreateSurface(width, height);
  if (!surface) return nullptr;
  if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_BGR24, pixels.data(), width * 3, kPictureFormat,
                        surface->Sdl->pixels, surface->Sdl->pitch) != 0) {
    return nullptr;
  }
  return surface;
}

uint32_t PixelAt(const Surface& surface, int x, int y) {
  SDL_Surface* sdl = surface.Sdl;
  if (x < 0 || y < 0 || x >= sdl->w || y >= sdl->h) return 0;
  SDL_LockSurface(sdl);
  const auto* row = static_cast<const uint8_t*>(sdl->pixels) + static_cast<size_t>(y) * sdl->pitch;
  Uint32 raw = 0;
  const int bytes = sdl->format->BytesPerPixel;
  SDL_memcpy(&raw, row + static_cast<size_t>(x) * bytes, bytes);
  SDL_UnlockSurface(sdl);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(raw, sdl->format, &r, &g, &b);
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}
