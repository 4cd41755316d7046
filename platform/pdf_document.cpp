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
#define KALVEX_CAIRO_FUNCTIONS(F)                                                                         \
  F(cairo_pdf_surface_create_for_stream) F(cairo_surface_status) F(cairo_surface_finish)                 \
  F(cairo_surface_destroy) F(cairo_create) F(cairo_destroy) F(cairo_status) F(cairo_status_to_string)    \
  F(cairo_select_font_face) F(cairo_set_font_size) F(cairo_text_extents) F(cairo_move_to)                \
  F(cairo_show_text) F(cairo_set_source_rgb) F(cairo_rectangle) F(cairo_fill) F(cairo_show_page)         \
  F(cairo_line_to) F(cairo_set_line_width) F(cairo_set_line_join) F(cairo_set_line_cap) F(cairo_stroke) \
  F(cairo_arc) F(cairo_new_path)
// Older cairo has no metadata (before 1.16), and a build may lack the debug call: both may be missing.
#define KALVEX_CAIRO_OPTIONAL_FUNCTIONS(F) F(cairo_pdf_surface_set_metadata) F(cairo_debug_reset_static_data)

// One pointer for each function, null until bound. Ready covers the required list alone, so a
// caller must test an optional pointer for null before calling through it.
struct CairoFunctions {
  KALVEX_CAIRO_FUNCTIONS(KALVEX_FUNCTION_POINTER)
  KALVEX_CAIRO_OPTIONAL_FUNCTIONS(KALVEX_FUNCTION_POINTER)
  bool Ready = false;   // every function the document needs was found
  std::string Problem;  // why not
};

// Binds the table on the first call and hands out the same one afterwards. A failure is kept too:
// later calls do not try the library again, they return the table with Ready false and the same
// Problem.
const CairoFunctions& LoadCairo() {
  static CairoFunctions cairo;
  static std::once_flag once;
  std::call_once(once, [] {
    // The library stays loaded for the rest of the run: later documents reuse it.
    KALVEX_BIND_LIBRARY(cairo, "libcairo.so.2", "libcairo2", KALVEX_CAIRO_FUNCTIONS);
    if (!cairo.Ready) return;
    // The macro's own library object ended with its block, so the optional functions need another.
    // A failed Bind here leaves its pointer null and does not touch Ready.
    LoadedLibrary library("libcairo.so.2", "libcairo2");
    library.Bind(cairo.cairo_pdf_surface_set_metadata, "cairo_pdf_surface_set_metadata");
    // cairo keeps the fonts it found (and fontconfig's patterns for them) for the rest of
    // the run; they are released at exit, when no document is left, so that leak checkers
    // see nothing of them.
    if (library.Bind(cairo.cairo_debug_reset_static_data, "cairo_debug_reset_static_data")) {
      // The table's destructor was registered when the table was made, before this handler. Exit
      // runs them in reverse order, so the pointer is still there when it is called.
      std::atexit([] { cairo.cairo_debug_reset_static_data(); });
    }
  });
  return cairo;
}

constexpr const char* kFace = "DejaVu Sans";

// Draws through one cairo context onto one PDF surface and gathers the output in memory. Open must
// succeed before any drawing, and Finish comes last, as it gives up both handles. The surface
// keeps the object's address for its Write callback, so the object must stay where it was made;
// copying is ruled out for the same reason.
class CairoPdf final : public PdfDocument {
 public:
  explicit CairoPdf(const CairoFunctions& c) : c_(c) {}
  // A document dropped before Finish still holds its handles. Destroying the surface may write out
  // what is left, which works here because bytes_ outlives the destructor's body.
  ~CairoPdf() override { Release(); }
  CairoPdf(const CairoPdf&) = delete;
  CairoPdf& operator=(const CairoPdf&) = delete;

  // Makes the surface, then its metadata, then the context that draws on it. On failure it leaves
  // whatever was made to the destructor.
  bool Open(double width, double height, const std::string& title, std::string* why) {
    surface_ = c_.cairo_pdf_surface_create_for_stream(&CairoPdf::Write, this, width, height);
    // cairo reports failure through the status of the object it returns, not through a null
    // pointer.
    if (c_.cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
      if (why) {
        *why = std::string("cairo cannot make a PDF: ") + c_.cairo_status_to_string(c_.cairo_surface_status(surface_));
      }
      return false;
    }
    if (c_.cairo_pdf_surface_set_metadata != nullptr) {
      c_.cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
      c_.cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Kalvex SE");
    }
    cr_ = c_.cairo_create(surface_);
    if (c_.cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
      if (why) *why = std::string("cairo cannot draw: ") + c_.cairo_status_to_string(c_.cairo_status(cr_));
      return false;
    }
    return true;
  }

  double TextWidth(std::string_view text, double size, bool bold) override {
    Font(size, bold);
    // A string_view need not end in a zero byte, and cairo reads up to one.
    const std::string s(text);
    cairo_text_extents_t extents{};
    c_.cairo_text_extents(cr_, s.c_str(), &extents);
    // The advance, not the width of the ink, so trailing spaces count and texts can be set end to
    // end.
    return extents.x_advance;
  }

  void Text(double x, double baseline, std::string_view text, double size, bool bold, uint32_t rgb) override {
    Font(size, bold);
    Colour(rgb);
    const std::string s(text);
    c_.cairo_move_to(cr_, x, baseline);
    c_.cairo_show_text(cr_, s.c_str());
  }

  void FillRect(double x, double y, double width, double height, uint32_t rgb) override {
    Colour(rgb);
    c_.cairo_rectangle(cr_, x, y, width, height);
    c_.cairo_fill(cr_);
  }

  void Polyline(const double* xs, const double* ys, size_t n, double width, uint32_t rgb) override {
    // One point makes no line, and with none xs[0] could not be read.
    if (n < 2) return;
    Colour(rgb);
    c_.cairo_new_path(cr_);
    c_.cairo_move_to(cr_, xs[0], ys[0]);
    for (size_t i = 1; i < n; ++i) c_.cairo_line_to(cr_, xs[i], ys[i]);
    c_.cairo_set_line_width(cr_, width);
    c_.cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    c_.cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    c_.cairo_stroke(cr_);
  }

  void Disc(double x, double y, double radius, uint32_t rgb) override {
    Colour(rgb);
    // cairo_show_text leaves a current point behind it, and cairo_arc would join that point to the
    // circle with a line. Clearing the path first keeps the disc alone.
    c_.cairo_new_path(cr_);
    c_.cairo_arc(cr_, x, y, radius, 0, 6.283185307179586);
    c_.cairo_fill(cr_);
  }

  // The context lives on across pages, so the font remembered by Font still holds on the next one.
  void EndPage() override { c_.cairo_show_page(cr_); }

  // cairo keeps the first error of a context or surface and ignores later calls on it, so the
  // drawing methods return nothing and this is where their failures show. `bytes` is left as it
  // was on failure.
  bool Finish(std::vector<uint8_t>& bytes, std::string* why) override {
    // Read before the context is destroyed, since its status goes with it.
    const cairo_status_t drawn = c_.cairo_status(cr_);
    c_.cairo_destroy(cr_);
    cr_ = nullptr;
    // Finishing sends the rest of the document through Write; before this bytes_ is incomplete.
    c_.cairo_surface_finish(surface_);
    const cairo_status_t finished = c_.cairo_surface_status(surface_);
    Release();
    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
      if (why) {
        *why = std::string("cairo could not make the PDF: ") +
               c_.cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished);
      }
      return false;
    }
    bytes = std::move(bytes_);
    return true;
  }

 private:
  // cairo hands over the document piece by piece; appending in the order of the calls rebuilds it.
  // Being a C callback it is static and finds its object through the closure.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<CairoPdf*>(closure);
    self->bytes_.insert(self->bytes_.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  }

  // Sets the face and size only when they differ from the last ones set, so a run of texts in one
  // style selects the font once. The memory is right only while nothing else changes the context's
  // font.
  void Font(double size, bool bold) {
    if (size == size_ && bold == bold_) return;
    c_.cairo_select_font_face(cr_, kFace, CAIRO_FONT_SLANT_NORMAL,
                              bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    c_.cairo_set_font_size(cr_, size);
    size_ = size;
    bold_ = bold;
  }

  // 0x00BBGGRR, as the rest of the program writes colours.
  void Colour(uint32_t rgb) {
    // 0x00336699 gives red 0x99 / 255 = 0.6, green 0x66 / 255 = 0.4 and blue 0x33 / 255 = 0.2.
    c_.cairo_set_source_rgb(cr_, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0);
  }

  // Can be called repeatedly, since the handles are nulled: Finish calls it and the destructor
  // calls it again.
  void Release() {
    if (cr_ != nullptr) c_.cairo_destroy(cr_);
    if (surface_ != nullptr) c_.cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
  }

  const CairoFunctions& c_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::vector<uint8_t> bytes_;
  // No size asked for is expected to be negative, so the first text sets the font.
  double size_ = -1;
  bool bold_ = false;
};

}  // namespace

std::unique_ptr<PdfDocument> PdfDocument::Create(double width, double height, const std::string& title,
                                                 std::string* why) {
  const CairoFunctions& c = LoadCairo();
  if (!c.Ready) {
    if (why) *why = c.Problem;
    return nullptr;
  }
  // When Open fails, the unique_ptr destroys the half-made document and with it the handles it
  // holds.
  auto document = std::make_unique<CairoPdf>(c);
  if (!document->Open(width, height, title, why)) return nullptr;
  return document;
}
