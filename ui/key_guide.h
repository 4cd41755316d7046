// What each key does and how the keyboard reaches it: the words of the tooltip shown over a
// key, and the letters the key map draws on the keypad while Ctrl is held.
#pragma once

#include <span>
#include <string>

struct KeyGuide {
  std::u16string Function;  // the key's function in words
  std::u16string Shifted;   // its SHIFT function in words; empty when it has none
  std::u16string Keys;      // the keyboard keys that type it ("v", "Enter or =")
  std::u16string ShiftedKeys;  // the keys for the SHIFT function ("(", "Space, then v")
};
KeyGuide GuideFor(int key);

// The tooltip's line: "Present value (PV) — key v · SHIFT: effective rate (EFF%) — Space, then v".
std::u16string TooltipText(int key);

// The letters the key map draws on a key: its own keyboard key, and the character that
// types its SHIFT function directly when there is one (an empty text otherwise).
std::u16string KeyMapLetter(int key);
std::u16string KeyMapShiftedLetter(int key);

// The window's own keys, which no key of the keypad stands for: F1, F2 and the Ctrl
// shortcuts, as the key map lists them beside the keypad's letters.
struct WindowShortcut {
  const char16_t* Keys;    // "Ctrl+Shift+C"
  const char16_t* Action;  // "copy the page"
};
std::span<const WindowShortcut> WindowShortcuts();
