// The key tokens a headless calculator is driven with: key names as printed or in ASCII,
// numbers keyed digit by digit, touches and lifts apart, the timer, taps that do not wait
// for a running search, undo and redo, and pasted text (Ctrl+V and a column of flows).
#pragma once

#include <string>
#include <utility>
#include <vector>

struct KeyToken {
  enum Kind { Tap, Down, Up, NoWaitTap, Tick, Undo, Redo, Paste, PasteFlows, PastePoints };
  KeyToken() = default;
  KeyToken(Kind what, int key, std::string text, std::string pasted = {})
      : What(what), Key(key), Text(std::move(text)), Pasted(std::move(pasted)) {}
  Kind What = Tap;
  int Key = -1;            // KeyIndex for Tap, Down and NoWaitTap
  std::string Text;        // the token as given, for traces
  std::string Pasted;      // Paste, PasteFlows, PastePoints: the text pasted, its escapes read
};

// KeyIndex of a key name (case-insensitive, ASCII or printed symbol), or -1.
int KeyIndexFromName(const std::string& name);
// Splits one argument into tokens; a number such as 1234.5 becomes one tap per character.
// paste:TEXT pastes TEXT as Ctrl+V does, pasteflows:TEXT as a column of cash flows,
// pastepoints:TEXT as one or two columns of statistics points; in
// TEXT, \n \r \t \s (a space) \\ and \xHH stand for what cannot be written in one word.
// Returns false with a message naming the bad token.
bool ParseTokens(const std::string& argument, std::vector<KeyToken>& tokens, std::string& error);

// The ASCII key names in keypad order, for usage texts.
std::string KeyNameList();
