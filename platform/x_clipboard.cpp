// Reading the X clipboard ourselves.
#include "platform/x_clipboard.h"

#include <poll.h>

#include <SDL.h>

#include <chrono>
#include <cstring>

#include "platform/xlib.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits for an event of `type` for `window`, at most until `deadline`; false when none came.
bool WaitFor(const XlibFunctions& x, Display* d, Window window, int type, Clock::time_point deadline, XEvent& event) {
  while (true) {
    while (x.XPending(d) > 0) {
      x.XNextEvent(d, &event);
      if (event.type == type && event.xany.window == window) return true;
      if (type == SelectionNotify && event.type == SelectionNotify && event.xselection.requestor == window) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{x.XConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left));
  }
}

// One property's bytes, deleted as it is read (which asks the owner of an incremental
// transfer for the next piece). False when it is not there.
bool TakeProperty(const XlibFunctions& x, Display* d, Window w, Atom property, size_t most, Atom& type,
                  std::string& bytes, bool& more) {
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const long words = static_cast<long>(most / 4 + 2);
  if (x.XGetWindowProperty(d, w, property, 0, words, True, AnyPropertyType, &type, &format, &items, &after, &data) !=
      Success) {
    return false;
  }
  const size_t size = format == 8 ? items : format == 16 ? items * 2 : items * 4;
  if (data != nullptr) bytes.assign(reinterpret_cast<const char*>(data), size);
  more = after > 0;
  if (data != nullptr) x.XFree(data);
  return true;
}

ClipboardContent Read(const XlibFunctions& x, Display* d, size_t limit) {
  ClipboardContent out;
  const Atom clipboard = x.XInternAtom(d, "CLIPBOARD", False);
  const Atom utf8 = x.XInternAtom(d, "UTF8_STRING", False);
  const Atom incremental = x.XInternAtom(d, "INCR", False);
  const Atom property = x.XInternAtom(d, "KALVEX_PASTE", False);
  if (x.XGetSelectionOwner(d, clipboard) == None) {
    out.What = ClipboardRead::Empty;
    return out;
  }
  const Window w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  x.XSelectInput(d, w, PropertyChangeMask);
  x.XConvertSelection(d, clipboard, utf8, property, w, CurrentTime);
  x.XFlush(d);
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
  XEvent event;
  if (!WaitFor(x, d, w, SelectionNotify, deadline, event)) {
    x.XDestroyWindow(d, w);
    return out;  // the owner did not answer: SDL's reading stands
  }
  if (event.xselection.property == None) {
    // The owner has it, but not as text.
    out.What = ClipboardRead::NotText;
    x.XDestroyWindow(d, w);
    return out;
  }
  Atom type = None;
  std::string bytes;
  bool more = false;
  if (!TakeProperty(x, d, w, property, limit + 1, type, bytes, more)) {
    x.XDestroyWindow(d, w);
    return out;
  }
  if (type == incremental) {
    // Sent in pieces: the first property says at least how large it is. Pieces are taken
    // only while the whole stays within the limit.
    uint32_t announced = 0;
    if (bytes.size() >= 4) std::memcpy(&announced, bytes.data(), 4);
    std::string whole;
    bool tooLong = announced > limit;
    while (!tooLong) {
      if (!WaitFor(x, d, w, PropertyNotify, deadline, event)) break;
      if (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue) continue;
      std::string piece;
      Atom pieceType = None;
      if (!TakeProperty(x, d, w, property, limit + 1, pieceType, piece, more)) break;
      if (piece.empty()) {
        out.What = pieceType == utf8 || pieceType == XA_STRING ? ClipboardRead::Text : ClipboardRead::NotText;
        out.Bytes = std::move(whole);
        break;
      }
      whole += piece;
      tooLong = whole.size() > limit || more;
    }
    if (tooLong) out.What = ClipboardRead::TooLong;
    x.XDestroyWindow(d, w);
    return out;
  }
  if (type != utf8 && type != XA_STRING) {
    out.What = ClipboardRead::NotText;
  } else if (more || bytes.size() > limit) {
    out.What = ClipboardRead::TooLong;
  } else {
    out.What = ClipboardRead::Text;
    out.Bytes = std::move(bytes);
  }
  x.XDestroyWindow(d, w);
  return out;
}

}  // namespace

ClipboardContent ReadXClipboard(size_t limit) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return {};
  const XlibFunctions& x = Xlib();
  if (!x.Ready) return {};
  Display* d = x.XOpenDisplay(nullptr);
  if (d == nullptr) return {};
  ClipboardContent out = Read(x, d, limit);
  x.XCloseDisplay(d);
  return out;
}
