// PNG reading and writing on libpng. libpng reports a damaged file by longjmp, so the
// functions that run it hold nothing with a destructor.
#include "platform/png_file.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace {

// The rows of a surface as libpng wants them; freed with std::free.
png_bytep* RowPointers(SDL_Surface* surface) {
  auto* rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * static_cast<size_t>(surface->h)));
  if (rows == nullptr) return nullptr;
  for (int y = 0; y < surface->h; ++y) rows[y] = static_cast<png_bytep>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
  return rows;
}

// Decodes an opened PNG (signature already read) into new pixels. The transformations
// give every kind of PNG as four bytes blue, green, red, alpha-or-spare per pixel: the
// little-endian ARGB8888 and XRGB8888 layouts.
bool Decode(png_structp png, png_infop info, FILE* file, bool keepAlpha, PngPixels& out) {
  unsigned char* volatile pixels = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png)) != 0) {
    SDL_free(pixels);
    std::free(rows);
    return false;
  }
  png_init_io(png, file);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_strip_16(png);
  png_set_packing(png);
  png_set_expand(png);  // palette to colours, grey below 8 bits to 8, a transparent colour to alpha
  png_set_gray_to_rgb(png);
  if (!keepAlpha && hasAlpha) png_set_strip_alpha(png);
  png_set_bgr(png);
  if (!keepAlpha || !hasAlpha) png_set_filler(png, keepAlpha ? 0xFF : 0x00, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (width == 0 || height == 0 || width > 16384 || height > 16384 || png_get_rowbytes(png, info) != width * 4) {
    return false;
  }
  const size_t pitch = static_cast<size_t>(width) * 4;
  pixels = static_cast<unsigned char*>(SDL_malloc(pitch * height));
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (pixels == nullptr || rows == nullptr) {
    SDL_free(pixels);
    std::free(rows);
    return false;
  }
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + y * pitch;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  std::free(rows);
  out = {.Width = static_cast<int>(width), .Height = static_cast<int>(height), .Alpha = keepAlpha, .Pixels = pixels};
  return true;
}

bool Encode(png_structp png, png_infop info, FILE* file, SDL_Surface* surface) {
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png)) != 0) {
    std::free(rows);
    return false;
  }
  rows = RowPointers(surface);
  if (rows == nullptr) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface->w), static_cast<png_uint_32>(surface->h), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);  // on writing: the spare byte is left out
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  std::free(rows);
  return true;
}

}  // namespace

bool DecodePngFile(const std::string& path, bool keepAlpha, PngPixels& out) {
  out = {};
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_byte signature[8];
  if (std::fread(signature, 1, sizeof signature, file) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0) {
    std::fclose(file);
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool decoded = info != nullptr && Decode(png, info, file, keepAlpha, out);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return decoded;
}

SDL_Surface* SurfaceOfPng(PngPixels& pixels) {
  SDL_Surface* surface = nullptr;
  if (pixels.Pixels != nullptr) {
    surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.Pixels, pixels.Width, pixels.Height, 32, pixels.Width * 4,
                                                 pixels.Alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_XRGB8888);
  }
  if (surface == nullptr) {
    SDL_free(pixels.Pixels);
  } else {
    surface->flags &= ~SDL_PREALLOC;  // the surface frees the pixels with SDL_free
  }
  pixels = {};
  return surface;
}

SDL_Surface* ReadPngFile(const std::string& path, bool keepAlpha) {
  PngPixels pixels;
  if (!DecodePngFile(path, keepAlpha, pixels)) return nullptr;
  return SurfaceOfPng(pixels);
}

bool WritePngFile(SDL_Surface* surface, const std::string& path) {
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return false;
  // The encoder reads four bytes blue, green, red, spare; another layout is converted first.
  SDL_Surface* converted = nullptr;
  if (surface->format->format != SDL_PIXELFORMAT_XRGB8888 || SDL_MUSTLOCK(surface)) {
    converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_XRGB8888, 0);
    if (converted == nullptr) return false;
    surface = converted;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  bool written = false;
  if (file != nullptr) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    written = info != nullptr && Encode(png, info, file, surface);
    png_destroy_write_struct(&png, &info);
    written = std::fclose(file) == 0 && written;
  }
  SDL_FreeSurface(converted);
  return written;
}
