// Which of SDL's video drivers can open the window here, decided before SDL starts one: a
// driver whose libraries are missing is not merely unable to start in SDL (Wayland without
// libxkbcommon starts and then crashes), so each is checked for its display and for every
// library it will load, and the user is told which is missing.
#pragma once

#include <functional>
#include <string>

// What the choice looks at, passed in so that a test can make it up.
struct VideoEnvironment {
  std::function<std::string(const char* name)> Variable;                  // "" when unset
  std::function<bool(const std::string& path)> Exists;                    // a socket, say
  std::function<bool(const char* library, const char* package, std::string* why)> CanLoad;  // dlopen
};
// The process's own environment, files and loader.
VideoEnvironment RealVideoEnvironment();

struct VideoDriverChoice {
  std::string Drivers;  // for SDL's video driver hint, in its order; empty when none can start
  std::string Problem;  // then why, as one line for the user
  std::string Missing;  // the libraries of the drivers left out for want of one, if any: what
                        // to add to SDL's own reason should the drivers left fail too
};

// The drivers SDL_VIDEODRIVER names (or SDL's own order: X11, then Wayland), less those
// that cannot start: X11 without DISPLAY, Wayland without a compositor's socket, either
// without one of its libraries. Drivers of other names are left to SDL.
VideoDriverChoice ChooseVideoDrivers(const VideoEnvironment& environment);
