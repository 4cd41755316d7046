// The drawing of the skin face, the display line, the entry cursor and the annunciators,
// and the fonts and face image they use.
#include "ui/display_render.h"

#include <algorithm>

#include "keypad/key_table.h"

namespace {

// Where the layout draws each annunciator.
int SlotX(const LayoutGeometry& layout, AnnunciatorSlot slot) {
  // The switch has no default, so a compiler that checks enumerations can point out a new slot
  // that was given no place here.
  switch (slot) {
    case AnnunciatorSlot::Shift: return layout.ShiftTextX;
    case AnnunciatorSlot::Prefix: return layout.PendingTextX;
    case AnnunciatorSlot::Constant: return layout.ConstantX;
    case AnnunciatorSlot::Input: return layout.InputX;
    case AnnunciatorSlot::Begin: return layout.BeginX;
    case AnnunciatorSlot::Stat: return layout.StatX;
  }
  // Reached only by a value that matches none of the cases, so that every path returns a position.
  return layout.StatX;
}

constexpr const char* kFontFace = "Tahoma";

// A brightness beyond a channel's range saturates every channel anyway; limiting it keeps
// the arithmetic safe for whatever a damaged state file holds.
constexpr int kBrightnessLimit = 255;

}  // namespace

// The path is plain text and nothing here checks that the file exists: folder "skins" and id 12
// give "skins/12.png".
std::string SkinImagePath(const DrawingResources& r, int imageId) {
  return r.SkinFolder + "/" + std::to_string(imageId) + ".png";
}

// Width and height are maximised separately, so the two limits may come from different faces:
// areas of 300 by 200 and 200 by 400 at scale 2 allow 1200 by 1600. Clamping the scale to at least
// 1 keeps a zero or negative scale from making the limits useless.
PngLimits SkinPictureLimits(int scale) {
  int width = 0;
  int height = 0;
  for (const AreaSize& area : SkinArea) {
    width = std::max(width, area.Width);
    height = std::max(height, area.Height);
  }
  const int k = std::clamp(scale, 1, kMaxRenderScale);
  return {.MaxWidth = 2 * width * k, .MaxHeight = 2 * height * k};
}

// The caller sets r.Screen first, because the layout, the font sizes and the choice of skin image
// are all derived from it here.
void PrepareDrawing(DrawingResources& r, const SkinSetting& skin) {
  r.Layout = ComputeLayout(r.Screen);
  r.DisplayFont.reset();
  r.AnnunciatorFont.reset();
  CreateFonts(r);
  LoadSkinImage(r, skin.Variant, r.Screen.Orientation, skin.Brightness);
  // DrawKeyPressed reuses these pictures without comparing sizes, so those scaled to the former
  // caps must go whenever the layout changes.
  r.PressedImages.clear();
  // Set here as well, since LoadSkinImage returns without setting it when a load with non-zero
  // brightness fails, while the layout and fonts have changed all the same.
  r.Invalidated = true;
}

// Both fonts are tried even if the first fails. A missing one stays null, and the drawing
// functions then leave out its text. Sizes grow with the scale: at scale 2 the display font has a
// cell of 48 and an average width of 16.
bool CreateFonts(DrawingResources& r) {
  const int s = r.Screen.ScaleFactor;
  r.DisplayFont = OpenFont(
      FontRequest{.Face = kFontFace, .Height = 24 * s, .HeightKind = FontHeightKind::Cell, .AverageWidth = 8 * s});
  r.AnnunciatorFont = OpenFont(
      FontRequest{.Face = kFontFace, .Height = 7 * s, .HeightKind = FontHeightKind::Em, .AverageWidth = 4 * s});
  return r.DisplayFont != nullptr && r.AnnunciatorFont != nullptr;
}

void ApplyBrightness(std::vector<uint8_t>& pixels, int brightness) {
  // The clamp must come first: below, the value is negated and subtracted from 255, which could
  // overflow for an extreme int.
  brightness = std::clamp(brightness, -kBrightnessLimit, kBrightnessLimit);
  if (brightness > 0) {
    // The test runs before the addition, so a byte cannot wrap round. With brightness 40, 214
    // becomes 254 and 215 or more becomes 255.
    for (uint8_t& c : pixels) c = c >= 255 - brightness ? 255 : static_cast<uint8_t>(c + brightness);
  } else if (brightness < 0) {
    // With brightness -40, 40 or less becomes 0 and 41 becomes 1.
    for (uint8_t& c : pixels) c = c <= -brightness ? 0 : static_cast<uint8_t>(c + brightness);
  }
}

void LoadSkinImage(DrawingResources& r, int variant, int orientation, int brightness) {
  const std::string path = SkinImagePath(r, SkinImageId(variant, orientation));
  const PngLimits limits = SkinPictureLimits(r.Screen.ScaleFactor);
  if (brightness == 0) {
    r.SkinImage = LoadPng(path, limits);
    r.Invalidated = true;
    return;
  }
  // Loaded into a local handle, so the present face stays in place until the adjusted one is
  // complete; each early return below keeps it.
  SurfaceHandle loaded = LoadPng(path, limits);
  if (!loaded) return;
  const int width = SurfaceWidth(*loaded);
  const int height = SurfaceHeight(*loaded);
  std::vector<uint8_t> pixels = ReadBgr24(*loaded);
  if (pixels.empty()) return;
  ApplyBrightness(pixels, brightness);
  SurfaceHandle adjusted = SurfaceFromBgr24(width, height, pixels);
  if (!adjusted) return;
  r.SkinImage = std::move(adjusted);
  r.Invalidated = true;
}

// Without a font every text measures 0, so a caller fitting text to the display finds that
// anything fits.
int DisplayTextWidth(const DrawingResources& r, std::u16string_view text) {
  return r.DisplayFont ? TextWidth(*r.DisplayFont, text) : 0;
}

int DisplayWidth(const DrawingResources& r) { return r.Layout.DisplayRect.Right - r.Layout.DisplayRect.Left; }

void DrawBackground(const DrawingResources& r, Surface& window) {
  if (!r.SkinImage) return;
  // SkinArea holds unscaled sizes, hence the factor s in the copy. The orientation is clamped
  // because it serves as an array index.
  const AreaSize& area = SkinArea[std::clamp<int>(r.Screen.Orientation, 0, kOrientationCount - 1)];
  const int s = r.Screen.ScaleFactor;
  CopyRect(*r.SkinImage, 0, 0, area.Width * s, area.Height * s, window, 0, 0);
}

// The line goes first because it fills the whole display area and would wipe out any annunciator
// already drawn inside it.
void DrawDisplay(const DrawingResources& r, const DisplayContent& d, Surface& window) {
  DrawDisplayLine(r, d, window);
  DrawAnnunciators(r, d, window);
}

void DrawDisplayLine(const DrawingResources& r, const DisplayContent& d, Surface& window) {
  const LayoutRect& area = r.Layout.DisplayRect;
  // Filled before the font is checked, so the former text disappears even when no new one can be
  // drawn.
  FillRect(window, area.Left, area.Top, area.Right, area.Bottom, d.Background);
  if (!r.DisplayFont) return;
  // The text's cell boxes are filled with the display background; inside the display area
  // that fill has just been done, so only a text running past it needs the opaque form.
  const Font& font = *r.DisplayFont;
  const int x = r.Layout.DisplayTextX;
  const int y = r.Layout.DisplayTextY;
  const uint32_t ink = d.TextColour;
  // Touching the edge still counts as inside: with x 10 and the right edge at 200, a text 190 wide
  // fits and one 191 wide does not.
  if (x + TextWidth(font, d.Line) <= area.Right && y + FontCellHeight(font) <= area.Bottom) {
    DrawTextOnColour(window, font, x, y, d.Line, ink,
                     FilledArea{area.Left, area.Top, area.Right, area.Bottom, d.Background});
  } else {
    DrawTextOpaque(window, font, x, y, d.Line, ink, d.Background);
  }
  if (d.Cursor) DrawEntryCursor(r, d.CursorColour, window, d.Line);
}

void DrawEntryCursor(const DrawingResources& r, uint32_t colour, Surface& window, std::u16string_view text) {
  if (!r.DisplayFont) return;
  const int scale = r.Screen.ScaleFactor;
  const int left = r.Layout.DisplayTextX;
  const int top = r.Layout.DisplayTextY;
  // Every text is one display-font cell high, so the "A" that stands in for an empty line
  // gives the same top and bottom; only the block's left edge differs.
  const int bottom = top + FontCellHeight(*r.DisplayFont);
  const int right = left + TextWidth(*r.DisplayFont, text);
  // At scale 2, with the text starting at 10 and 50 wide, the block runs from 64 to 84. For an
  // empty line it starts at 10, without the gap.
  const int blockLeft = text.empty() ? left : right + 2 * scale;
  FillRect(window, blockLeft, top + 3 * scale, blockLeft + 10 * scale, bottom - 3 * scale, colour);
}

void DrawAnnunciators(const DrawingResources& r, const DisplayContent& d, Surface& window) {
  if (!r.AnnunciatorFont) return;
  const Font& font = *r.AnnunciatorFont;
  const int y = r.Layout.AnnunciatorY;
  // Nothing is erased here, so an annunciator that has gone out vanishes only when the ground
  // beneath it is painted again.
  for (const LitAnnunciator& a : d.Lit) DrawText(window, font, SlotX(r.Layout, a.Slot), y, a.Text, d.AnnunciatorColour);
}

void DrawKeyPressed(const DrawingResources& r, Surface& window, int keyIndex, int orientation) {
  const int key = std::clamp(keyIndex, 0, kLayoutKeyCount - 1);
  const int o = std::clamp(orientation, 0, kOrientationCount - 1);
  const int id = KeyLayout[key].ImageId[o];
  // A negative id means there is no pressed picture to show, and it must not reach the vector
  // index below.
  if (id < 0) return;
  const LayoutRect cap = KeyRect(r.Screen, key, o);
  const int width = cap.Right - cap.Left;
  const int height = cap.Bottom - cap.Top;
  // Grown before the reference is taken, since a resize may move the elements. Id 37 makes 38
  // slots, the new ones null until their first touch.
  if (r.PressedImages.size() <= static_cast<size_t>(id)) r.PressedImages.resize(id + 1);
  SurfaceHandle& pressed = r.PressedImages[id];
  if (!pressed) {
    // Kept at the cap's size, so a touch is a plain keyed copy.
    if (SurfaceHandle loaded = LoadPng(SkinImagePath(r, id), SkinPictureLimits(r.Screen.ScaleFactor))) {
      // If loading or scaling fails the slot stays null, so the next touch tries again.
      pressed = ScaleSurface(*loaded, width, height);
    }
  }
  if (!pressed) return;
  CopyScaledKeyed(*pressed, window, cap.Left, cap.Top, width, height);
}

void DrawKeyReleased(const DrawingResources& r, Surface& window, int keyIndex, int orientation) {
  if (!r.SkinImage) return;
  const LayoutRect cap = KeyRect(r.Screen, keyIndex, orientation);
  // Source and destination share the same coordinates because DrawBackground puts the face at the
  // window's origin, unscaled.
  CopyRect(*r.SkinImage, cap.Left, cap.Top, cap.Right - cap.Left, cap.Bottom - cap.Top, window, cap.Left, cap.Top);
}
