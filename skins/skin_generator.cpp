// Draws the four skin libraries (calculator faces and pressed-key images) as PNG files,
// taking every position from the layout tables the calculator itself uses.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "layout/screen_layout.h"

namespace {

// ---- What is drawn ----

enum class CapStyle { Function, Digit, Operator, Shift };

struct KeyFace {
  const char* Label;         // Pango markup of the name on the cap
  const char* ShiftedLabel;  // markup of the shifted function, "" for none
  CapStyle Style;
  double LabelSize;          // pixels at 1×: digits and one-sign keys large, names smaller
  bool Condensed;            // longer names use the condensed face to fit the cap
};

// In KeyIndex order.
const KeyFace KeyFaces[kLayoutKeyCount] = {
    {.Label = "N", .ShiftedLabel = "×P/YR", .Style = CapStyle::Function, .LabelSize = 11.0, .Condensed = false},
    {.Label = "I/YR", .ShiftedLabel = "NOM%", .Style = CapStyle::Function, .LabelSize = 8.5, .Condensed = true},
    {.Label = "PV", .ShiftedLabel = "EFF%", .Style = CapStyle::Function, .LabelSize = 8.5, .Condensed = false},
    {.Label = "PMT", .ShiftedLabel = "P/YR", .Style = CapStyle::Function, .LabelSize = 8.5, .Condensed = true},
    {.Label = "FV", .ShiftedLabel = "AMORT", .Style = CapStyle::Function, .LabelSize = 8.5, .Condensed = false},
    {.Label = "K", .ShiftedLabel = "SWAP", .Style = CapStyle::Function, .LabelSize = 11.0, .Condensed = false},
    {.Label = "INPUT", .ShiftedLabel = "", .Style = CapStyle::Function, .LabelSize = 8.5, .Condensed = true},
    {.Label = "MU", .ShiftedLabel = "", .Style = CapStyle::Function, .LabelSize = 8.5, .Condensed = false},
    {.Label = "CST", .ShiftedLabel = "IRR/YR", .Style = CapStyle::Function, .LabelSize = 8.5, .Condensed = true},
    {.Label = "PRC", .ShiftedLabel = "NPV", .Style = CapStyle::Function, .LabelSize = 8.5, .Condensed = true},
    {.Label = "MAR", .ShiftedLabel = "BEG/END", .Style = CapStyle::Function, .LabelSize = 8.5, .Condensed = true},
    {.Label = "Σ+", .ShiftedLabel = "Σ−", .Style = CapStyle::Function, .LabelSize = 9.0, .Condensed = false},
    {.Label = "%", .ShiftedLabel = "%CHG", .Style = CapStyle::Function, .LabelSize = 11.0, .Condensed = false},
    {.Label = "RCL", .ShiftedLabel = "STO", .Style = CapStyle::Function, .LabelSize = 8.5, .Condensed = true},
    {.Label = "CFj", .ShiftedLabel = "Nj", .Style = CapStyle::Function, .LabelSize = 8.5, .Condensed = true},
    {.Label = "→M", .ShiftedLabel = "CLEAR Σ", .Style = CapStyle::Function, .LabelSize = 9.0, .Condensed = false},
    {.Label = "RM", .ShiftedLabel = "(", .Style = CapStyle::Function, .LabelSize = 8.5, .Condensed = false},
    {.Label = "M+", .ShiftedLabel = ")", .Style = CapStyle::Function, .LabelSize = 8.5, .Condensed = false},
    {.Label = "+/−", .ShiftedLabel = "E", .Style = CapStyle::Operator, .LabelSize = 9.0, .Condensed = false},
    {.Label = "←", .ShiftedLabel = "RND", .Style = CapStyle::Operator, .LabelSize = 12.0, .Condensed = false},
    {.Label = "7", .ShiftedLabel = "x̄,ȳ", .Style = CapStyle::Digit, .LabelSize = 12.0, .Condensed = false},
    {.Label = "8", .ShiftedLabel = "sx,sy", .Style = CapStyle::Digit, .LabelSize = 12.0, .Condensed = false},
    {.Label = "9", .ShiftedLabel = "σx,σy", .Style = CapStyle::Digit, .LabelSize = 12.0, .Condensed = false},
    {.Label = "÷", .ShiftedLabel = "1/x", .Style = CapStyle::Operator, .LabelSize = 11.0, .Condensed = false},
    {.Label = "SHIFT", .ShiftedLabel = "", .Style = CapStyle::Shift, .LabelSize = 8.5, .Condensed = true},
    {.Label = "STATS", .ShiftedLabel = "", .Style = CapStyle::Operator, .LabelSize = 8.5, .Condensed = true},
    {.Label = "4", .ShiftedLabel = "x̂,r", .Style = CapStyle::Digit, .LabelSize = 12.0, .Condensed = false},
    {.Label = "5", .ShiftedLabel = "ŷ,m", .Style = CapStyle::Digit, .LabelSize = 12.0, .Condensed = false},
    {.Label = "6", .ShiftedLabel = "x̄w", .Style = CapStyle::Digit, .LabelSize = 12.0, .Condensed = false},
    {.Label = "×", .ShiftedLabel = "y<sup>x</sup>", .Style = CapStyle::Operator, .LabelSize = 11.0, .Condensed = false},
    {.Label = "CLR", .ShiftedLabel = "CLEAR ALL", .Style = CapStyle::Operator, .LabelSize = 8.5, .Condensed = true},
    {.Label = "000", .ShiftedLabel = "", .Style = CapStyle::Digit, .LabelSize = 8.5, .Condensed = false},
    {.Label = "1", .ShiftedLabel = "e<sup>x</sup>", .Style = CapStyle::Digit, .LabelSize = 12.0, .Condensed = false},
    {.Label = "2", .ShiftedLabel = "LN", .Style = CapStyle::Digit, .LabelSize = 12.0, .Condensed = false},
    {.Label = "3", .ShiftedLabel = "n!", .Style = CapStyle::Digit, .LabelSize = 12.0, .Condensed = false},
    {.Label = "−", .ShiftedLabel = "√x", .Style = CapStyle::Operator, .LabelSize = 11.0, .Condensed = false},
    {.Label = "OFF", .ShiftedLabel = "", .Style = CapStyle::Operator, .LabelSize = 8.5, .Condensed = true},
    {.Label = "00", .ShiftedLabel = "", .Style = CapStyle::Digit, .LabelSize = 8.5, .Condensed = false},
    {.Label = "0", .ShiftedLabel = "", .Style = CapStyle::Digit, .LabelSize = 12.0, .Condensed = false},
    {.Label = ".", .ShiftedLabel = "RADIX", .Style = CapStyle::Digit, .LabelSize = 12.0, .Condensed = false},
    {.Label = "=", .ShiftedLabel = "DISP", .Style = CapStyle::Operator, .LabelSize = 11.0, .Condensed = false},
    {.Label = "+", .ShiftedLabel = "x²", .Style = CapStyle::Operator, .LabelSize = 11.0, .Condensed = false},
};

// ---- Colours ----

struct Rgb {
  double R, G, B;
};

struct CapColours {
  Rgb Top, Bottom, Skirt, Edge, Text;
};

// Everything the faces are painted with. The high-contrast palette keeps the same shapes
// and labels in black, white and yellow only, without sheen or shading, for users who need
// the keys told apart at a glance (the window picks it when the desktop asks for high
// contrast, or by Ctrl+H).
struct Palette {
  Rgb CaseTop, CaseBottom;
  Rgb Accent;  // shifted labels and the SHIFT cap
  Rgb DisplayBackground;
  Rgb Bezel;
  Rgb BrandText;
  CapColours Digit, Operator, Shift, Function;
  double Sheen;      // the light across the case (alpha)
  double Rim;        // the case's rim and the bezel's edge (alpha of white)
  double Highlight;  // the lit top edge of a cap (alpha of white), a light cap's and a dark one's
  double DarkHighlight;
  bool HighContrast;
};

constexpr Palette kStandard{
    .CaseTop = {0.245, 0.260, 0.285},
    .CaseBottom = {0.125, 0.135, 0.150},
    .Accent = {0.96, 0.66, 0.22},
    .DisplayBackground = {255 / 255.0, 251 / 255.0, 231 / 255.0},
    .Bezel = {0.07, 0.075, 0.085},
    .BrandText = {0.80, 0.82, 0.85},
    .Digit = {{0.90, 0.91, 0.92}, {0.76, 0.78, 0.80}, {0.46, 0.48, 0.51}, {0.30, 0.31, 0.33}, {0.10, 0.11, 0.13}},
    .Operator = {{0.50, 0.55, 0.62}, {0.36, 0.40, 0.46}, {0.18, 0.20, 0.24}, {0.08, 0.09, 0.11}, {0.98, 0.98, 0.98}},
    .Shift = {{1.00, 0.76, 0.36}, {0.90, 0.58, 0.16}, {0.55, 0.33, 0.06}, {0.30, 0.18, 0.03}, {0.13, 0.09, 0.03}},
    .Function = {{0.36, 0.38, 0.42}, {0.25, 0.27, 0.30}, {0.11, 0.12, 0.14}, {0.05, 0.05, 0.06}, {0.96, 0.97, 0.98}},
    .Sheen = 0.07,
    .Rim = 0.10,
    .Highlight = 0.6,
    .DarkHighlight = 0.22,
    .HighContrast = false,
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kYellow{1.0, 0.86, 0.0};
constexpr Palette kHighContrast{
    .CaseTop = kBlack,
    .CaseBottom = kBlack,
    .Accent = kYellow,
    .DisplayBackground = {255 / 255.0, 251 / 255.0, 231 / 255.0},
    .Bezel = kWhite,
    .BrandText = kWhite,
    .Digit = {kWhite, kWhite, kWhite, kBlack, kBlack},
    .Operator = {kBlack, kBlack, kWhite, kWhite, kWhite},
    .Shift = {kYellow, kYellow, kYellow, kBlack, kBlack},
    .Function = {kBlack, kBlack, kWhite, kWhite, kWhite},
    .Sheen = 0,
    .Rim = 0,
    .Highlight = 0,
    .DarkHighlight = 0,
    .HighContrast = true,
};

const Palette* Colours = &kStandard;

CapColours ColoursOf(CapStyle style) {
  switch (style) {
    case CapStyle::Digit:
      return Colours->Digit;
    case CapStyle::Operator:
      return Colours->Operator;
    case CapStyle::Shift:
      return Colours->Shift;
    case CapStyle::Function:
    default:
      return Colours->Function;
  }
}

Rgb Darker(Rgb c, double factor) { return {c.R * factor, c.G * factor, c.B * factor}; }
Rgb Pressed(Rgb c) { return {c.R * 0.6 + 0.3, c.G * 0.6 + 0.3, c.B * 0.6 + 0.3}; }

void SetColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.R, c.G, c.B); }

// ---- Shapes and text ----

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

struct TextStyle {
  const char* Family;
  double PixelSize;
  bool Bold;
};

PangoLayout* MakeLayout(cairo_t* cr, const char* markup, const TextStyle& style) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  pango_layout_context_changed(layout);
  cairo_font_options_destroy(options);
  PangoFontDescription* font = pango_font_description_from_string(style.Family);
  pango_font_description_set_absolute_size(font, style.PixelSize * PANGO_SCALE);
  pango_font_description_set_weight(font, style.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_markup(layout, markup, -1);
  return layout;
}

// Ink extents of a layout in pixels.
PangoRectangle InkOf(PangoLayout* layout) {
  PangoRectangle ink{}, logical{};
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  return ink;
}

// Draws markup with its ink centred on (cx, cy), shrinking it to fit maxWidth.
void DrawCentred(cairo_t* cr, const char* markup, TextStyle style, double cx, double cy, double maxWidth, Rgb colour) {
  PangoLayout* layout = MakeLayout(cr, markup, style);
  PangoRectangle ink = InkOf(layout);
  while (ink.width > maxWidth && style.PixelSize > 5) {
    g_object_unref(layout);
    style.PixelSize -= 0.5;
    layout = MakeLayout(cr, markup, style);
    ink = InkOf(layout);
  }
  // Whole pixels keep hinted stems sharp.
  const double x = std::round(cx - ink.width / 2.0 - ink.x);
  const double y = std::round(cy - ink.height / 2.0 - ink.y);
  SetColour(cr, colour);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

// Draws markup with its ink's bottom on `bottom`, centred on cx.
void DrawAbove(cairo_t* cr, const char* markup, TextStyle style, double cx, double bottom, double maxWidth, Rgb colour) {
  PangoLayout* layout = MakeLayout(cr, markup, style);
  PangoRectangle ink = InkOf(layout);
  while (ink.width > maxWidth && style.PixelSize > 5) {
    g_object_unref(layout);
    style.PixelSize -= 0.5;
    layout = MakeLayout(cr, markup, style);
    ink = InkOf(layout);
  }
  // Sit the baseline, not the descenders, on the line, so "(", "y" and "x̄" line up.
  const double baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
  const double x = std::round(cx - ink.width / 2.0 - ink.x);
  const double y = std::round(bottom - baseline);
  SetColour(cr, colour);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

// ---- The face ----

struct Cell {
  double Left, Top, Width, Height;  // device pixels: the key's rectangle from the tables
};

Cell CellOf(int key, int orientation, int scale) {
  const KeyLayoutRecord& k = KeyLayout[key];
  return {static_cast<double>(k.Left[orientation] * scale), static_cast<double>(k.Top[orientation] * scale),
          static_cast<double>(k.Width[orientation] * scale), static_cast<double>(k.Height[orientation] * scale)};
}

// The square face packs its upper rows two units apart: their shifted labels go on a
// band at the top of the key's rectangle, with the cap below it.
bool LabelInCell(int key, int orientation) { return orientation == OrientationSquare && key / 6 <= 2; }

double LabelBand(int scale) { return 7.0 * scale; }

// The part of the cell the cap occupies.
Cell CapOf(int key, int orientation, int scale) {
  Cell cell = CellOf(key, orientation, scale);
  if (LabelInCell(key, orientation)) {
    cell.Top += LabelBand(scale);
    cell.Height -= LabelBand(scale);
  }
  return cell;
}

void CapPath(cairo_t* cr, const Cell& cap, int scale) {
  RoundedRect(cr, cap.Left + 0.5, cap.Top + 0.5, cap.Width - 1, cap.Height - 1, 3.5 * scale);
}

void DrawCase(cairo_t* cr, double width, double height, int scale) {
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, height);
  cairo_pattern_add_color_stop_rgb(body, 0, Colours->CaseTop.R, Colours->CaseTop.G, Colours->CaseTop.B);
  cairo_pattern_add_color_stop_rgb(body, 1, Colours->CaseBottom.R, Colours->CaseBottom.G, Colours->CaseBottom.B);
  cairo_set_source(cr, body);
  cairo_paint(cr);
  cairo_pattern_destroy(body);
  // A soft sheen from the top-left, as light falls on a satin case.
  cairo_pattern_t* sheen = cairo_pattern_create_radial(width * 0.2, -height * 0.1, 0, width * 0.2, -height * 0.1,
                                                       height * 0.9);
  cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, Colours->Sheen);
  cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0);
  cairo_set_source(cr, sheen);
  cairo_paint(cr);
  cairo_pattern_destroy(sheen);
  // The case's rim.
  cairo_set_line_width(cr, 1.0 * scale);
  RoundedRect(cr, 0.5 * scale, 0.5 * scale, width - scale, height - scale, 6.0 * scale);
  cairo_set_source_rgba(cr, 1, 1, 1, Colours->Rim);
  cairo_stroke(cr);
}

void DrawDisplayWindow(cairo_t* cr, const LayoutRect& area, int scale) {
  const double margin = 3.0 * scale;
  RoundedRect(cr, area.Left - margin, area.Top - margin, area.Right - area.Left + 2 * margin,
              area.Bottom - area.Top + 2 * margin, 3.0 * scale);
  SetColour(cr, Colours->Bezel);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
  cairo_stroke(cr);
  // The glass itself: exactly the rectangle the calculator fills, so its own drawing
  // blends in without a seam.
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_rectangle(cr, area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top);
  SetColour(cr, Colours->DisplayBackground);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawBrand(cairo_t* cr, int orientation, int scale) {
  const double s = scale;
  const TextStyle brand{.Family = "DejaVu Sans", .PixelSize = 7.5 * s, .Bold = true};
  const char* markup = "<i>Kalvex</i> <span foreground=\"#F5A838\">SE</span>";
  PangoLayout* layout = MakeLayout(cr, markup, brand);
  const PangoRectangle ink = InkOf(layout);
  const double baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
  const LayoutGeometry& g = LayoutTable[orientation];
  if (orientation == OrientationLandscape) {
    // Landscape has no room below the display: the name stands in the margin to its left.
    g_object_unref(layout);
    DrawCentred(cr, "<i>Kalvex</i>", {.Family = "DejaVu Sans Condensed", .PixelSize = 7.5 * s, .Bold = true},
                g.DisplayRect.Left * s / 2.0, (g.DisplayRect.Top + 11) * s, g.DisplayRect.Left * s - 3 * s, Colours->BrandText);
    DrawCentred(cr, "SE", {.Family = "DejaVu Sans", .PixelSize = 8.5 * s, .Bold = true}, g.DisplayRect.Left * s / 2.0,
                (g.DisplayRect.Top + 22) * s, g.DisplayRect.Left * s, Colours->Accent);
    return;
  }
  const double x = std::round(g.DisplayRect.Left * s - ink.x);
  const double y = std::round((g.DisplayRect.Bottom + 8) * s - baseline);
  SetColour(cr, Colours->BrandText);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

void DrawCap(cairo_t* cr, int key, int orientation, int scale, bool pressed) {
  const KeyFace& face = KeyFaces[key];
  const Cell cap = CapOf(key, orientation, scale);
  const double s = scale;
  CapColours colours = ColoursOf(face.Style);
  if (pressed && Colours->HighContrast) {
    // Black does not darken: a pressed cap turns grey towards the middle instead.
    colours.Top = Pressed(colours.Top);
    colours.Bottom = Pressed(colours.Bottom);
  } else if (pressed) {
    colours.Top = Darker(colours.Top, 0.82);
    colours.Bottom = Darker(colours.Bottom, 0.82);
    colours.Skirt = Darker(colours.Skirt, 0.85);
  }
  // The skirt: the cap's darker side, seen below its top face.
  CapPath(cr, cap, scale);
  SetColour(cr, colours.Edge);
  cairo_fill(cr);
  Cell skirt{cap.Left + 1, cap.Top + 1, cap.Width - 2, cap.Height - 2};
  RoundedRect(cr, skirt.Left, skirt.Top, skirt.Width, skirt.Height, 3.0 * s);
  SetColour(cr, colours.Skirt);
  cairo_fill(cr);
  // The top face, pressed one pixel down into the skirt.
  const double sink = pressed ? 1.0 * s : 0.0;
  const double skirtDepth = 2.0 * s;
  Cell top{cap.Left + 1, cap.Top + 1 + sink, cap.Width - 2, cap.Height - 2 - skirtDepth};
  RoundedRect(cr, top.Left, top.Top, top.Width, top.Height, 3.0 * s);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, top.Top, 0, top.Top + top.Height);
  cairo_pattern_add_color_stop_rgb(fill, 0, colours.Top.R, colours.Top.G, colours.Top.B);
  cairo_pattern_add_color_stop_rgb(fill, 1, colours.Bottom.R, colours.Bottom.G, colours.Bottom.B);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  if (pressed) {
    // The rim of the case hole shades the sunk cap's upper edge.
    cairo_save(cr);
    RoundedRect(cr, top.Left, top.Top, top.Width, top.Height, 3.0 * s);
    cairo_clip(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, top.Top, 0, top.Top + 3 * s);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
  } else {
    // A thin highlight along the top edge catches the light.
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, top.Left + 3 * s, top.Top + 0.5);
    cairo_line_to(cr, top.Left + top.Width - 3 * s, top.Top + 0.5);
    cairo_set_source_rgba(cr, 1, 1, 1, face.Style == CapStyle::Digit ? Colours->Highlight : Colours->DarkHighlight);
    cairo_stroke(cr);
  }

  const TextStyle style{.Family = face.Condensed ? "DejaVu Sans Condensed" : "DejaVu Sans",
                        .PixelSize = face.LabelSize * s, .Bold = true};
  DrawCentred(cr, face.Label, style, top.Left + top.Width / 2, top.Top + top.Height / 2, top.Width - 4 * s,
              colours.Text);
}

void DrawShiftedLabel(cairo_t* cr, int key, int orientation, int scale) {
  const KeyFace& face = KeyFaces[key];
  if (face.ShiftedLabel[0] == '\0') return;
  const Cell cell = CellOf(key, orientation, scale);
  const double s = scale;
  const TextStyle style{.Family = "DejaVu Sans Condensed", .PixelSize = 7.0 * s, .Bold = true};
  const double bottom = LabelInCell(key, orientation) ? cell.Top + LabelBand(scale) - 2 * s : cell.Top - 1.5 * s;
  DrawAbove(cr, face.ShiftedLabel, style, cell.Left + cell.Width / 2, bottom, cell.Width + 2 * s, Colours->Accent);
}

void DrawFace(cairo_t* cr, int orientation, int scale) {
  const AreaSize area = SkinArea[orientation];
  DrawCase(cr, area.Width * scale, area.Height * scale, scale);
  const LayoutGeometry g = ComputeLayout(ScreenInfo{.ScreenType = 0, .ScaleFactor = scale, .Orientation = orientation});
  DrawDisplayWindow(cr, g.DisplayRect, scale);
  DrawBrand(cr, orientation, scale);
  for (int key = 0; key < kLayoutKeyCount; ++key) {
    if (!KeyOnFace(key, orientation)) continue;
    DrawShiftedLabel(cr, key, orientation, scale);
    DrawCap(cr, key, orientation, scale, false);
  }
}

// ---- Files ----

bool WritePng(cairo_surface_t* surface, const std::filesystem::path& file) {
  if (cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

bool WriteFace(const std::filesystem::path& folder, int imageId, int orientation, int scale) {
  const AreaSize area = SkinArea[orientation];
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.Width * scale, area.Height * scale);
  cairo_t* cr = cairo_create(surface);
  DrawFace(cr, orientation, scale);
  cairo_destroy(cr);
  const bool ok = WritePng(surface, folder / (std::to_string(imageId) + ".png"));
  cairo_surface_destroy(surface);
  return ok;
}

// Coverage of a cap's outline inside the key cell, 0 where the cap does not reach.
cairo_surface_t* CapCoverage(int key, int orientation, int scale, const Cell& cell) {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(cell.Width),
                                                     static_cast<int>(cell.Height));
  cairo_t* cr = cairo_create(mask);
  cairo_translate(cr, -cell.Left, -cell.Top);
  CapPath(cr, CapOf(key, orientation, scale), scale);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(mask);
  return mask;
}

// The key's cell as it looks pressed: the case behind it, the cap sunk in, and pure red
// wherever the face may show through unchanged, so that a brightened face stays bright
// around the key. Red is exact: no edge pixel is blended towards it.
bool WritePressed(const std::filesystem::path& folder, int imageId, int key, int orientation, int scale) {
  const Cell cell = CellOf(key, orientation, scale);
  const int width = static_cast<int>(cell.Width);
  const int height = static_cast<int>(cell.Height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, -cell.Left, -cell.Top);
  const AreaSize area = SkinArea[orientation];
  DrawCase(cr, area.Width * scale, area.Height * scale, scale);
  if (LabelInCell(key, orientation)) DrawShiftedLabel(cr, key, orientation, scale);
  DrawCap(cr, key, orientation, scale, true);
  cairo_destroy(cr);
  cairo_surface_flush(surface);

  cairo_surface_t* coverage = CapCoverage(key, orientation, scale, cell);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* mask = cairo_image_surface_get_data(coverage);
  const int maskStride = cairo_image_surface_get_stride(coverage);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      if (mask[static_cast<size_t>(y) * maskStride + x] == 0) row[x] = 0x00FF0000;
    }
  }
  cairo_surface_mark_dirty(surface);
  cairo_surface_destroy(coverage);
  const bool ok = WritePng(surface, folder / (std::to_string(imageId) + ".png"));
  cairo_surface_destroy(surface);
  return ok;
}

bool WriteLibrary(const std::filesystem::path& root, const SkinLibrary& library) {
  const std::filesystem::path folder = root / library.Name;
  std::filesystem::create_directories(folder);
  bool ok = true;
  const int keypad = library.Square ? OrientationSquare : OrientationPortrait;
  ok &= WriteFace(folder, SkinImageIds[0][keypad], keypad, library.ScaleFactor);
  if (!library.Square) ok &= WriteFace(folder, SkinImageIds[0][OrientationLandscape], OrientationLandscape, library.ScaleFactor);
  for (int key = 0; key < kLayoutKeyCount; ++key) {
    ok &= WritePressed(folder, KeyLayout[key].ImageId[keypad], key, keypad, library.ScaleFactor);
    // Every library carries the landscape set too, so a user's mix of libraries never
    // lacks an image; the two keys landscape lacks keep their portrait image id there.
    if (KeyOnFace(key, OrientationLandscape)) {
      ok &= WritePressed(folder, KeyLayout[key].ImageId[OrientationLandscape], key, OrientationLandscape, library.ScaleFactor);
    }
  }
  return ok;
}

}  // namespace

// The application icon: the calculator in miniature, a graphite body with the cream
// display and a keypad of light keys, one of them the orange SHIFT.
bool WriteIcon(const std::filesystem::path& folder, int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  const double u = size / 48.0;  // the 48-pixel icon's unit
  const double bodyX = 7 * u, bodyY = 2 * u, bodyW = 34 * u, bodyH = 44 * u;
  cairo_pattern_t* body = cairo_pattern_create_linear(0, bodyY, 0, bodyY + bodyH);
  cairo_pattern_add_color_stop_rgb(body, 0, Colours->CaseTop.R, Colours->CaseTop.G, Colours->CaseTop.B);
  cairo_pattern_add_color_stop_rgb(body, 1, Colours->CaseBottom.R, Colours->CaseBottom.G, Colours->CaseBottom.B);
  RoundedRect(cr, bodyX, bodyY, bodyW, bodyH, 4 * u);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  cairo_set_line_width(cr, std::max(1.0, 0.8 * u));
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
  cairo_stroke(cr);
  RoundedRect(cr, bodyX + 3 * u, bodyY + 3 * u, bodyW - 6 * u, 10 * u, 1.5 * u);
  SetColour(cr, Colours->Bezel);
  cairo_fill(cr);
  RoundedRect(cr, bodyX + 4 * u, bodyY + 4 * u, bodyW - 8 * u, 8 * u, 1 * u);
  SetColour(cr, Colours->DisplayBackground);
  cairo_fill(cr);
  if (size >= 64) {
    const TextStyle digits{.Family = "DejaVu Sans", .PixelSize = 6.5 * u, .Bold = false};
    DrawCentred(cr, "12.00", digits, bodyX + bodyW / 2, bodyY + 8 * u, bodyW - 12 * u, {0.1, 0.1, 0.1});
  }
  const double keyW = 6.5 * u, keyH = 5 * u, gapX = 1.5 * u, gapY = 2 * u;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      const double x = bodyX + 3 * u + column * (keyW + gapX);
      const double y = bodyY + 17 * u + row * (keyH + gapY);
      const CapColours colours = ColoursOf(row == 3 && column == 0 ? CapStyle::Shift
                                           : column == 3          ? CapStyle::Operator
                                                                  : CapStyle::Digit);
      RoundedRect(cr, x, y, keyW, keyH, 1.2 * u);
      SetColour(cr, colours.Top);
      cairo_fill(cr);
    }
  }
  cairo_destroy(cr);
  bool ok = WritePng(surface, folder / (std::to_string(size) + ".png"));
  cairo_surface_destroy(surface);
  return ok;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  // The key faces use DejaVu; Tahoma from Wine's folder is offered too, as the
  // calculator's own display uses it.
  FcConfigAppFontAddDir(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>("/usr/share/wine/fonts"));
  bool ok = true;
  // Every shape at every scale the window may show, so it never stretches a bitmap.
  // The same libraries again in the high-contrast palette, in a folder of their own.
  for (const Palette* palette : {&kStandard, &kHighContrast}) {
    Colours = palette;
    const std::filesystem::path root =
        palette->HighContrast ? std::filesystem::path(argv[1]) / kHighContrastFolder : std::filesystem::path(argv[1]);
    for (int screenType : {ScreenSmall, ScreenSmallSquare}) {
      for (int scale = 1; scale <= kMaxRenderScale; ++scale) ok &= WriteLibrary(root, SkinLibraryAt(screenType, scale));
    }
  }
  Colours = &kStandard;
  const std::filesystem::path icons = std::filesystem::path(argv[1]) / "icons";
  std::filesystem::create_directories(icons);
  for (int size : {48, 256}) ok &= WriteIcon(icons, size);
  return ok ? 0 : 1;
}
