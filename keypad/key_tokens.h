// The key tokens a headless calculator is driven with: key names as printed or in ASCII,
// numbers keyed digit by digit, touches and lifts apart, the timer, and taps that do not
// wait for a running search.
#pragma once

#include <string>
#include <vector>

struct KeyToken {
  enum Kind { Tap, Down, Up, NoWaitTap, Tick, Undo, Redo };
  Kind What = Tap;
  int Key = -1;            // KeyIndex for Tap, Down and NoWaitTap
  std::string Text;        // the token as given, for traces
};

// KeyIndex of a key name (case-insensitive, ASCII or printed symbol), or -1.
int KeyIndexFromName(const std::string& name);
// Splits one argument into tokens; a number such as 1234.5 becomes one tap per character.
// Returns false with a message naming the bad token.
bool ParseTokens(const std::string& argument, std::vector<KeyToken>& tokens, std::string& error);

// The ASCII key names in keypad order, for usage texts.
std::string KeyNameList();
