// The display going away under the window (logout, a dropped remote link): Xlib reports it
// to its I/O error handler, which must not return, so the last save happens there.
// window.h comes first: Xlib's macros (None, among others) would break its names.
#include "platform/window.h"

#include <SDL.h>
#include <unistd.h>

#include <string>

#include "platform/xlib.h"

namespace {

void (*LastWords)() = nullptr;

int DisplayLost(Display*) {
  if (LastWords != nullptr) LastWords();
  static const char kSaid[] = "kalvex: the display went away; the calculator's state was saved\n";
  [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
  _exit(1);
}

}  // namespace

void OnDisplayLost(void (*lastWords)()) {
  LastWords = lastWords;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::string(driver) == "x11" && Xlib().Ready) Xlib().XSetIOErrorHandler(DisplayLost);
}
