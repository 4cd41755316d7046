// The clipboard read on X by the calculator itself, on a connection of its own: SDL's own
// reading gives an empty text for a large copy (an incremental transfer) or one that holds
// no text (a picture), and the user would be told there is nothing to paste. Kept apart
// from window.cpp: Xlib's macros (None, Status, ...) would clash with our names.
#pragma once

#include <cstddef>
#include <string>

enum class ClipboardRead {
  Text,     // the bytes of the text copied (UTF8_STRING or STRING)
  Empty,    // nothing was copied
  NotText,  // something was copied, but not as text (a picture, a file)
  TooLong,  // a text longer than the limit: not read beyond it
  Unknown,  // not on X, or X could not be asked: SDL's reading stands
};

struct ClipboardContent {
  ClipboardRead What = ClipboardRead::Unknown;
  std::string Bytes;  // Text: what was copied
};

// The CLIPBOARD selection as text of at most `limit` bytes, waiting at most a second for
// its owner.
ClipboardContent ReadXClipboard(size_t limit);
