// PDF documents drawn with cairo's PDF surface. cairo is opened with dlopen the first time a
// document is made, so the calculator starts without it; where it cannot be opened, making
// a PDF fails with a reason and nothing else is affected.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PdfDocument {
 public:
  // A document of pages width × height points, or null with a reason (cairo missing).
  static std::unique_ptr<PdfDocument> Create(double width, double height, const std::string& title, std::string* why);
  virtual ~PdfDocument() = default;

  // The advance of UTF-8 text in DejaVu Sans at `size` points.
  virtual double TextWidth(std::string_view text, double size, bool bold) = 0;
  // Text with its baseline's left end at (x, baseline), points from the page's top left.
  virtual void Text(double x, double baseline, std::string_view text, double size, bool bold, uint32_t rgb) = 0;
  virtual void FillRect(double x, double y, double width, double height, uint32_t rgb) = 0;
  // A joined line through n points, `width` points wide with round joins and ends.
  virtual void Polyline(const double* xs, const double* ys, size_t n, double width, uint32_t rgb) = 0;
  virtual void Disc(double x, double y, double radius, uint32_t rgb) = 0;
  // Ends the page drawn so far; the next drawing starts a new one.
  virtual void EndPage() = 0;
  // Ends the document: its bytes, or false with a reason.
  virtual bool Finish(std::vector<uint8_t>& bytes, std::string* why) = 0;
};
