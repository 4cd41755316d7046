// Kept apart from window.cpp: Xlib's macros (None, Status, ...) would clash with our names.
#include "platform/first_frame.h"

#include <SDL_syswm.h>

#include "platform/xlib.h"

namespace {

bool X11Of(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  if (!Xlib().Ready) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

}  // namespace

// The server paints a window's background as it maps it: with the frame as that
// background, the first frame is on the screen at once, not one round trip and a 1 MB
// image put after the map.
unsigned long PaintOnMapping(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Of(window, display, xwindow)) return 0;
  const XlibFunctions& lib = Xlib();
  SDL_Surface* frame = SDL_GetWindowSurface(window);
  XWindowAttributes attributes;
  if (frame == nullptr || frame->format->BytesPerPixel != 4 || !lib.XGetWindowAttributes(display, xwindow, &attributes) ||
      attributes.depth != 24 || attributes.width != frame->w || attributes.height != frame->h) {
    return 0;
  }
  XImage* image = lib.XCreateImage(display, attributes.visual, 24, ZPixmap, 0, static_cast<char*>(frame->pixels),
                               static_cast<unsigned>(frame->w), static_cast<unsigned>(frame->h), 32, frame->pitch);
  if (image == nullptr) return 0;
  const Pixmap pixmap =
      lib.XCreatePixmap(display, xwindow, static_cast<unsigned>(frame->w), static_cast<unsigned>(frame->h), 24);
  const GC gc = lib.XCreateGC(display, pixmap, 0, nullptr);
  lib.XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(frame->w), static_cast<unsigned>(frame->h));
  lib.XFreeGC(display, gc);
  image->data = nullptr;  // the pixels stay the window surface's
  XDestroyImage(image);
  lib.XSetWindowBackgroundPixmap(display, xwindow, pixmap);
  return pixmap;
}

// Later exposures are painted by presenting; the first frame as the background would
// flash through on every resize.
void ForgetMappingPaint(SDL_Window* window, unsigned long pixmap) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (pixmap == 0 || !X11Of(window, display, xwindow)) return;
  const XlibFunctions& lib = Xlib();
  lib.XSetWindowBackgroundPixmap(display, xwindow, None);
  lib.XFreePixmap(display, pixmap);
  lib.XFlush(display);
}

bool ServerWindowSize(SDL_Window* window, int& width, int& height) {
  Display* display = nullptr;
  Window xwindow = 0;
  XWindowAttributes attributes;
  if (!X11Of(window, display, xwindow)) return false;
  const XlibFunctions& lib = Xlib();
  lib.XSync(display, False);
  if (!lib.XGetWindowAttributes(display, xwindow, &attributes)) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}
