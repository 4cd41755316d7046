// What the window shows over the calculator's picture for a while: the key map (each key's
// keyboard letter on the keypad) and the tooltip of the key under the pointer.
#pragma once

#include <string_view>

#include "platform/drawing.h"
#include "ui/calculator_view.h"

// The key map at the picture's size: a small dark tag with the keyboard letter at each
// cap's lower right, and an orange one at its upper right where a character types the SHIFT
// function directly. Everything else is pure red, left out when the layer is shown.
SurfaceHandle DrawKeyMap(const CalculatorView& view);

// A tooltip: the text on a pale box with a border, cut to at most maxWidth pixels.
SurfaceHandle DrawTooltip(const CalculatorView& view, std::u16string_view text, int maxWidth);

// Where a tooltip of width × height goes for a key: below its cap in the picture placed at
// (left, top), or above it when below has no room, and inside the window.
struct OverlayPoint {
  int X;
  int Y;
};
OverlayPoint TooltipPoint(const CalculatorView& view, int key, int width, int height, int left, int top,
                          int windowWidth, int windowHeight);
