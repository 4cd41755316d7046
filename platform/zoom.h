// Zoom of the window picture: the calculator draws at its own size and the window shows
// that picture enlarged; pointer positions travel back the other way.
#pragma once

#include <cmath>

constexpr double kMinimumZoom = 1.0;
constexpr double kMaximumZoom = 4.0;
constexpr double kZoomStep = 0.5;

// A zoom the window accepts: a whole or half step from 1 to 4.
inline bool ValidZoom(double zoom) {
  return zoom >= kMinimumZoom && zoom <= kMaximumZoom && std::fmod(zoom, kZoomStep) == 0;
}

// The next step up (+1) or down (−1), kept within the limits.
inline double StepZoom(double zoom, int direction) {
  const double next = zoom + direction * kZoomStep;
  return next < kMinimumZoom ? kMinimumZoom : (next > kMaximumZoom ? kMaximumZoom : next);
}

// Window pixels of a client length, and the client pixel under a window pixel: the
// window pixel's left edge, scaled back and rounded down, so every window pixel maps to
// the picture pixel it shows.
inline int WindowLength(int clientLength, double zoom) { return static_cast<int>(std::lround(clientLength * zoom)); }
inline int ClientCoordinate(int windowCoordinate, double zoom) {
  return static_cast<int>(std::floor(windowCoordinate / zoom));
}
