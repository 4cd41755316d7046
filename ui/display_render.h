// Draws the calculator: the skin face as background, the display line with its entry
// cursor, and the annunciators; owns the drawing resources a layout needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keypad/queries.h"
#include "layout/screen_layout.h"
#include "platform/drawing.h"
#include "platform/fonts.h"

// Everything drawing needs that depends on the screen and the orientation. Replaced by
// RebuildLayout; read by the drawing functions on the UI thread only.
struct DrawingResources {
  ScreenInfo Screen;            // screen type, scale factor, orientation
  LayoutGeometry Layout{};      // device-pixel positions of the current orientation
  std::string SkinFolder;       // the skin library: one PNG per image id
  SurfaceHandle SkinImage;      // the face with SkinBrightness applied; null if it failed to load
  FontHandle DisplayFont;       // "Tahoma", cell 24·s, average width 8·s
  FontHandle AnnunciatorFont;   // "Tahoma", em 7·s, average width 4·s
  bool Invalidated = false;     // the whole window must be repainted
  // Pressed-key images by image id, read from the library at their first touch, scaled to
  // the cap and kept for the layout: reading and scaling a PNG at every touch cost more
  // than the rest of a key press.
  mutable std::vector<SurfaceHandle> PressedImages;
};

// The file of a skin image id in the library folder.
std::string SkinImagePath(const DrawingResources& r, int imageId);
// The largest picture a skin library drawn for `scale` may hold: twice the widest and the
// tallest face of that scale. A face is copied from its top-left corner and a key's picture
// is scaled into its cap, so nothing larger could show more; a file whose header says more
// (a small PNG can unpack to gigabytes) is not decoded.
PngLimits SkinPictureLimits(int scale);

// Everything drawing needs for Screen (layout, fonts, the skin image the calculator asks
// for); then the whole window is invalidated.
void PrepareDrawing(DrawingResources& r, const SkinSetting& skin);
// Opens both fonts for the current scale factor; false if either could not be opened.
bool CreateFonts(DrawingResources& r);
// Makes SkinImage from the library for a variant, orientation and brightness. With
// brightness 0 a failed load leaves no skin image; otherwise a failure keeps the old one.
void LoadSkinImage(DrawingResources& r, int variant, int orientation, int brightness);
// Adds brightness to every byte of a blue-green-red buffer, saturating at 0 and 255.
void ApplyBrightness(std::vector<uint8_t>& pixels, int brightness);

// Width of a text in the display font (what FitLabeledValue measures with).
int DisplayTextWidth(const DrawingResources& r, std::u16string_view text);
// Width of the display area.
int DisplayWidth(const DrawingResources& r);

// Copies the face of the current orientation to the window's top-left corner.
void DrawBackground(const DrawingResources& r, Surface& window);
// The display line, then the annunciators over it.
void DrawDisplay(const DrawingResources& r, const DisplayContent& d, Surface& window);
// The display area filled, the line drawn, and the entry cursor while keying.
void DrawDisplayLine(const DrawingResources& r, const DisplayContent& d, Surface& window);
// The cursor block just after `text` as drawn on the display line.
void DrawEntryCursor(const DrawingResources& r, uint32_t colour, Surface& window, std::u16string_view text);
// The prefix state's two texts and the K, INPUT, BEGIN and STAT indicators that hold.
void DrawAnnunciators(const DrawingResources& r, const DisplayContent& d, Surface& window);

// The key's pressed image scaled into its cap rectangle, red left transparent.
void DrawKeyPressed(const DrawingResources& r, Surface& window, int keyIndex, int orientation);
// The key's cap rectangle copied back from the face.
void DrawKeyReleased(const DrawingResources& r, Surface& window, int keyIndex, int orientation);
