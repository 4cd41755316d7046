// kalvex-png-bomb FILE WIDTH HEIGHT: writes a PNG of that size, black, one bit a pixel, so
// that a small file stands for a picture of gigabytes once decoded: what the skin and icon
// tests offer the programs in place of a picture.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kalvex-png-bomb FILE WIDTH HEIGHT\n");
    return 2;
  }
  const auto width = static_cast<png_uint_32>(std::strtoul(argv[2], nullptr, 10));
  const auto height = static_cast<png_uint_32>(std::strtoul(argv[3], nullptr, 10));
  FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr || width == 0 || height == 0) return 1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) != 0) return 1;
  png_init_io(png, file);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row((width + 7) / 8, 0);
  for (png_uint_32 y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 ? 0 : 1;
}
