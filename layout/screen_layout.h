// Screen types, scale factor and orientation, and every position the calculator draws
// at or hit-tests against, kept as constant tables in base units of a 96-dpi screen.
#pragma once

#include <cstdint>
#include <string_view>

// The device screen families. Rectangular screens turn between portrait and landscape.
enum ScreenTypeValue : int32_t {
  ScreenSmall = 0,         // 240×320 or 320×240
  ScreenSmallSquare = 1,   // 240×240
  ScreenLarge = 2,         // 480×640 or 640×480
  ScreenLargeSquare = 3,   // 480×480
};
constexpr int kScreenTypeCount = 4;

enum OrientationValue : int32_t {
  OrientationPortrait = 0,
  OrientationLandscape = 1,
  OrientationSquare = 2,
};
constexpr int kOrientationCount = 3;

// What the device screen and the window's width make of the layout.
struct ScreenInfo {
  int32_t ScreenType = ScreenLarge;          // ScreenTypeValue
  int32_t ScaleFactor = 2;                   // device pixels per base unit, 1 or 2
  int32_t Orientation = OrientationPortrait; // OrientationValue
};

// Sets ScreenType and ScaleFactor from the device screen's horizontal and vertical
// resolution; an unsupported pair returns false and changes nothing.
bool DetectScreenType(ScreenInfo& screen, int horizontal, int vertical);
// Reads a screen size written WxH (or Wxh): whole numbers from 1 to 100000, nothing
// around them. False for anything else, a number too long to read included.
bool ParseScreenSize(std::string_view text, int& width, int& height);
// Sets Orientation for a new client-area width; false (and nothing changed) when a
// rectangular screen gets a width that is neither 240 nor 320 base units.
bool UpdateOrientation(ScreenInfo& screen, int clientWidth);

// The skin library of each ScreenType: its folder name, the scale its images are drawn at,
// and whether it holds one square face instead of portrait and landscape.
struct SkinLibrary {
  const char* Name;
  int32_t ScaleFactor;
  bool Square;
};
extern const SkinLibrary SkinLibraries[kScreenTypeCount];
// The library of a screen type; a damaged value is clamped into the table.
const char* SkinLibraryName(int screenType);

// The window shows the picture drawn at a whole number of device pixels per base unit, so
// that it is never a bitmap stretched; these are the scales there are skins for.
constexpr int kMaxRenderScale = 8;
// The library of a screen type's shape drawn at `scale`: "kalv" and 96 × scale in three
// digits, "sq" for square screens (kalv096, kalv192sq, kalv288 ...). The scale is clamped.
SkinLibrary SkinLibraryAt(int screenType, int scale);
// The same libraries in the high-contrast palette live in this folder beside them.
inline constexpr const char* kHighContrastFolder = "high-contrast";

constexpr int kSkinVariantCount = 2;
// Image id of the released calculator face by SkinVariant and Orientation.
extern const int32_t SkinImageIds[kSkinVariantCount][kOrientationCount];
// The face image id; SkinVariant comes from the state file, so out-of-table values
// (and orientations) are clamped rather than trusted.
int32_t SkinImageId(int variant, int orientation);

struct AreaSize {
  int32_t Width;   // base units, or device pixels once scaled
  int32_t Height;
};
// Where the picture stands in a window of any size: the largest whole scale at which the
// orientation's picture fits (at least 1, at most kMaxRenderScale), centred, so the window
// never shows a bitmap stretched. Offsets are 0 in a window smaller than the picture.
struct PicturePlacement {
  int Scale;  // device pixels per base unit
  int Left;   // window pixels from the left edge to the picture
  int Top;
};
PicturePlacement FitPicture(int windowWidth, int windowHeight, int orientation);

// The zoom: 1 is the device screen's own scale; --zoom asks for 1 to 4 in half steps, and
// the zoom keys step the scale by one.
constexpr double kMinimumZoom = 1.0;
constexpr double kMaximumZoom = 4.0;
bool ValidZoom(double zoom);
// The scale of a zoom on a device screen of deviceScale (within 1 to kMaxRenderScale), and back.
int ScaleForZoom(double zoom, int deviceScale);
double ZoomForScale(int scale, int deviceScale);

// Whether a key is drawn on the face of an orientation: the landscape face lacks the keys
// "000" and "00", which are in no cell of its map (typed on the keyboard they still act).
bool KeyOnFace(int key, int orientation);

// The window's client area in base units, by Orientation: the face is copied there unscaled.
extern const AreaSize SkinArea[kOrientationCount];

struct LayoutRect {
  int32_t Left;
  int32_t Top;
  int32_t Right;   // excluded
  int32_t Bottom;  // excluded
};

// Where the display line and its annunciators go.
struct LayoutGeometry {
  int32_t DisplayTextX;   // top-left corner of the display line text
  int32_t DisplayTextY;
  LayoutRect DisplayRect;  // the display area filled before the text is drawn
  int32_t AnnunciatorY;   // top of every annunciator text
  int32_t ShiftTextX;     // first annunciator text of the prefix state
  int32_t PendingTextX;   // second annunciator text of the prefix state
  int32_t BeginX;         // "BEGIN"
  int32_t InputX;         // "INPUT"
  int32_t ConstantX;      // "K"
  int32_t StatX;          // "STAT"
};
// Base-unit geometry by Orientation.
extern const LayoutGeometry LayoutTable[kOrientationCount];
// LayoutTable's row for the current orientation in device pixels.
LayoutGeometry ComputeLayout(const ScreenInfo& screen);

// One key of the 7×6 keypad, with a value per Orientation 0, 1, 2.
struct KeyLayoutRecord {
  int32_t ImageId[kOrientationCount];  // pressed image in the skin library
  int32_t Left[kOrientationCount];     // cap rectangle in base units
  int32_t Top[kOrientationCount];
  int32_t Width[kOrientationCount];
  int32_t Height[kOrientationCount];
};
constexpr int kLayoutKeyCount = 42;
// In KeyIndex order (row × 6 + column).
extern const KeyLayoutRecord KeyLayout[kLayoutKeyCount];

// Cap rectangle of a key in device pixels; out-of-table arguments are clamped.
LayoutRect KeyRect(const ScreenInfo& screen, int keyIndex, int orientation);

struct KeyPosition {
  int32_t Row;     // row 0..6 of the portrait keypad
  int32_t Column;  // column 0..5
};
constexpr int kLandscapeRows = 5;
constexpr int kLandscapeColumns = 8;
// The portrait key in each cell of the 5×8 landscape keypad, row-major. "000" and "00"
// have no landscape cell.
extern const KeyPosition LandscapeKeyMap[kLandscapeRows * kLandscapeColumns];
