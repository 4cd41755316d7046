// Xlib, for the little the window does on X beyond SDL (the first frame as the window's
// background, the display going away, the clipboard read whole). It is loaded when first asked for, which happens
// only once SDL runs on X and has loaded the very same library: nothing else in the
// program needs X, so neither program links it.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "platform/loaded_library.h"

#define KALVEX_XLIB_FUNCTIONS(F)                                                                        \
  F(XCreateGC) F(XCreateImage) F(XCreatePixmap) F(XFlush) F(XFreeGC) F(XFreePixmap) F(XGetWindowAttributes) \
  F(XGetErrorText) F(XPutImage) F(XSetErrorHandler) F(XSetIOErrorHandler) F(XSetWindowBackgroundPixmap) F(XSync) \
  F(XOpenDisplay) F(XCloseDisplay) F(XInternAtom) F(XGetSelectionOwner) F(XCreateSimpleWindow) F(XDestroyWindow) \
  F(XDefaultRootWindow) F(XSelectInput) F(XConvertSelection) F(XPending) F(XNextEvent) F(XConnectionNumber)      \
  F(XGetWindowProperty) F(XFree)

struct XlibFunctions {
  KALVEX_XLIB_FUNCTIONS(KALVEX_FUNCTION_POINTER)
  bool Ready = false;   // every function was found
  std::string Problem;  // why not
};

// The functions, bound on the first call.
const XlibFunctions& Xlib();

