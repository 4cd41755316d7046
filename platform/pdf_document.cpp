// A PDF document on cairo, bound with dlopen: the library is loaded only when the first PDF
// is made, and the process never links it.
#include "platform/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdlib>
#include <mutex>

#include "platform/loaded_library.h"

namespace {

// cairo's functions that drawing a document needs, bound once.
struct Cairo {
  bool Ready = false;
  std::string Why;
  decltype(&cairo_pdf_surface_create_for_stream) CreateForStream = nullptr;
  decltype(&cairo_pdf_surface_set_metadata) SetMetadata = nullptr;  // cairo 1.16 on; optional
  decltype(&cairo_surface_status) SurfaceStatus = nullptr;
  decltype(&cairo_surface_finish) SurfaceFinish = nullptr;
  decltype(&cairo_surface_destroy) SurfaceDestroy = nullptr;
  decltype(&cairo_create) Create = nullptr;
  decltype(&cairo_destroy) Destroy = nullptr;
  decltype(&cairo_status) Status = nullptr;
  decltype(&cairo_status_to_string) StatusText = nullptr;
  decltype(&cairo_select_font_face) SelectFontFace = nullptr;
  decltype(&cairo_set_font_size) SetFontSize = nullptr;
  decltype(&cairo_text_extents) TextExtents = nullptr;
  decltype(&cairo_move_to) MoveTo = nullptr;
  decltype(&cairo_show_text) ShowText = nullptr;
  decltype(&cairo_set_source_rgb) SetSourceRgb = nullptr;
  decltype(&cairo_rectangle) Rectangle = nullptr;
  decltype(&cairo_fill) Fill = nullptr;
  decltype(&cairo_line_to) LineTo = nullptr;
  decltype(&cairo_set_line_width) SetLineWidth = nullptr;
  decltype(&cairo_set_line_join) SetLineJoin = nullptr;
  decltype(&cairo_set_line_cap) SetLineCap = nullptr;
  decltype(&cairo_stroke) Stroke = nullptr;
  decltype(&cairo_arc) Arc = nullptr;
  decltype(&cairo_new_path) NewPath = nullptr;
  decltype(&cairo_show_page) ShowPage = nullptr;
  decltype(&cairo_debug_reset_static_data) ResetStaticData = nullptr;  // optional
};

const Cairo& LoadCairo() {
  static Cairo cairo;
  static std::once_flag once;
  std::call_once(once, [] {
    // The library stays loaded for the rest of the run: later documents reuse it.
    LoadedLibrary library("libcairo.so.2", "libcairo2");
    Cairo& c = cairo;
    const bool bound =
        library.Loaded() && library.Bind(c.CreateForStream, "cairo_pdf_surface_create_for_stream") &&
        library.Bind(c.SurfaceStatus, "cairo_surface_status") && library.Bind(c.SurfaceFinish, "cairo_surface_finish") &&
        library.Bind(c.SurfaceDestroy, "cairo_surface_destroy") && library.Bind(c.Create, "cairo_create") &&
        library.Bind(c.Destroy, "cairo_destroy") && library.Bind(c.Status, "cairo_status") &&
        library.Bind(c.StatusText, "cairo_status_to_string") &&
        library.Bind(c.SelectFontFace, "cairo_select_font_face") && library.Bind(c.SetFontSize, "cairo_set_font_size") &&
        library.Bind(c.TextExtents, "cairo_text_extents") && library.Bind(c.MoveTo, "cairo_move_to") &&
        library.Bind(c.ShowText, "cairo_show_text") && library.Bind(c.SetSourceRgb, "cairo_set_source_rgb") &&
        library.Bind(c.Rectangle, "cairo_rectangle") && library.Bind(c.Fill, "cairo_fill") &&
        library.Bind(c.ShowPage, "cairo_show_page") && library.Bind(c.LineTo, "cairo_line_to") &&
        library.Bind(c.SetLineWidth, "cairo_set_line_width") && library.Bind(c.SetLineJoin, "cairo_set_line_join") &&
        library.Bind(c.SetLineCap, "cairo_set_line_cap") && library.Bind(c.Stroke, "cairo_stroke") &&
        library.Bind(c.Arc, "cairo_arc") && library.Bind(c.NewPath, "cairo_new_path");
    if (!bound) {
      cairo.Why = library.Problem();
      return;
    }
    // Older cairo has no metadata, and a build without its debug call: both may be missing.
    library.Bind(c.SetMetadata, "cairo_pdf_surface_set_metadata");
    // cairo keeps the fonts it found (and fontconfig's patterns for them) for the rest of
    // the run; they are released at exit, when no document is left, so that leak checkers
    // see nothing of them.
    if (library.Bind(c.ResetStaticData, "cairo_debug_reset_static_data")) {
      std::atexit([] { cairo.ResetStaticData(); });
    }
    c.Ready = true;
  });
  return cairo;
}

constexpr const char* kFace = "DejaVu Sans";

class CairoPdf final : public PdfDocument {
 public:
  explicit CairoPdf(const Cairo& c) : c_(c) {}
  ~CairoPdf() override { Release(); }
  CairoPdf(const CairoPdf&) = delete;
  CairoPdf& operator=(const CairoPdf&) = delete;

  bool Open(double width, double height, const std::string& title, std::string* why) {
    surface_ = c_.CreateForStream(&CairoPdf::Write, this, width, height);
    if (c_.SurfaceStatus(surface_) != CAIRO_STATUS_SUCCESS) {
      if (why) *why = std::string("cairo cannot make a PDF: ") + c_.StatusText(c_.SurfaceStatus(surface_));
      return false;
    }
    if (c_.SetMetadata != nullptr) {
      c_.SetMetadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
      c_.SetMetadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Kalvex SE");
    }
    cr_ = c_.Create(surface_);
    if (c_.Status(cr_) != CAIRO_STATUS_SUCCESS) {
      if (why) *why = std::string("cairo cannot draw: ") + c_.StatusText(c_.Status(cr_));
      return false;
    }
    return true;
  }

  double TextWidth(std::string_view text, double size, bool bold) override {
    Font(size, bold);
    const std::string s(text);
    cairo_text_extents_t extents{};
    c_.TextExtents(cr_, s.c_str(), &extents);
    return extents.x_advance;
  }

  void Text(double x, double baseline, std::string_view text, double size, bool bold, uint32_t rgb) override {
    Font(size, bold);
    Colour(rgb);
    const std::string s(text);
    c_.MoveTo(cr_, x, baseline);
    c_.ShowText(cr_, s.c_str());
  }

  void FillRect(double x, double y, double width, double height, uint32_t rgb) override {
    Colour(rgb);
    c_.Rectangle(cr_, x, y, width, height);
    c_.Fill(cr_);
  }

  void Polyline(const double* xs, const double* ys, size_t n, double width, uint32_t rgb) override {
    if (n < 2) return;
    Colour(rgb);
    c_.NewPath(cr_);
    c_.MoveTo(cr_, xs[0], ys[0]);
    for (size_t i = 1; i < n; ++i) c_.LineTo(cr_, xs[i], ys[i]);
    c_.SetLineWidth(cr_, width);
    c_.SetLineJoin(cr_, CAIRO_LINE_JOIN_ROUND);
    c_.SetLineCap(cr_, CAIRO_LINE_CAP_ROUND);
    c_.Stroke(cr_);
  }

  void Disc(double x, double y, double radius, uint32_t rgb) override {
    Colour(rgb);
    c_.NewPath(cr_);
    c_.Arc(cr_, x, y, radius, 0, 6.283185307179586);
    c_.Fill(cr_);
  }

  void EndPage() override { c_.ShowPage(cr_); }

  bool Finish(std::vector<uint8_t>& bytes, std::string* why) override {
    const cairo_status_t drawn = c_.Status(cr_);
    c_.Destroy(cr_);
    cr_ = nullptr;
    c_.SurfaceFinish(surface_);
    const cairo_status_t finished = c_.SurfaceStatus(surface_);
    Release();
    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
      if (why) *why = std::string("cairo could not make the PDF: ") +
            c_.StatusText(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished);
      return false;
    }
    bytes = std::move(bytes_);
    return true;
  }

 private:
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<CairoPdf*>(closure);
    self->bytes_.insert(self->bytes_.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  }

  void Font(double size, bool bold) {
    if (size == size_ && bold == bold_) return;
    c_.SelectFontFace(cr_, kFace, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    c_.SetFontSize(cr_, size);
    size_ = size;
    bold_ = bold;
  }

  // 0x00BBGGRR, as the rest of the program writes colours.
  void Colour(uint32_t rgb) {
    c_.SetSourceRgb(cr_, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0);
  }

  void Release() {
    if (cr_ != nullptr) c_.Destroy(cr_);
    if (surface_ != nullptr) c_.SurfaceDestroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
  }

  const Cairo& c_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::vector<uint8_t> bytes_;
  double size_ = -1;
  bool bold_ = false;
};

}  // namespace

std::unique_ptr<PdfDocument> PdfDocument::Create(double width, double height, const std::string& title,
                                                 std::string* why) {
  const Cairo& c = LoadCairo();
  if (!c.Ready) {
    if (why) *why = c.Why;
    return nullptr;
  }
  auto document = std::make_unique<CairoPdf>(c);
  if (!document->Open(width, height, title, why)) return nullptr;
  return document;
}
