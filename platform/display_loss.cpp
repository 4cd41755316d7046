// The display going away under the window (logout, a dropped remote link): Xlib reports it
// to its I/O error handler, which must not return, so the last save happens there. And a
// protocol error (a request about a window already gone, as a window manager's or SDL's own
// late requests can be) is said and passed over: Xlib's own handler would end the process.
// window.h comes first: Xlib's macros (None, among others) would break its names.
#include "platform/window.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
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

int ProtocolError(Display* display, XErrorEvent* error) {
  char text[128] = "";
  Xlib().XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "kalvex: the X server refused a request (%s, request %d); the calculator goes on\n", text,
               static_cast<int>(error->request_code));
  return 0;
}

}  // namespace

void PassOverProtocolErrors() {
  if (Xlib().Ready) Xlib().XSetErrorHandler(ProtocolError);
}

void OnDisplayLost(void (*lastWords)()) {
  LastWords = lastWords;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::string(driver) == "x11" && Xlib().Ready) {
    Xlib().XSetIOErrorHandler(DisplayLost);
    Xlib().XSetErrorHandler(ProtocolError);
  }
}
