// Xlib bound at run time.
#include "platform/xlib.h"

const XlibFunctions& Xlib() {
  static const XlibFunctions functions = [] {
    XlibFunctions made;
    KALVEX_BIND_LIBRARY(made, "libX11.so.6", "libx11-6", KALVEX_XLIB_FUNCTIONS);
    return made;
  }();
  return functions;
}
