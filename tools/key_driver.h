// The headless key driver behind kalvex-keys: parses key tokens and runs them against a
// calculator exactly as the window would, then reports the display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/calc_state.h"

struct CalculatorView;

struct KeyToken {
  enum Kind { Tap, Down, Up, NoWaitTap, Tick };
  Kind What = Tap;
  int Key = -1;            // KeyIndex for Tap, Down and NoWaitTap
  std::string Text;        // the token as given, for --trace
};

struct DriverOptions {
  int ScreenWidth = 480;
  int ScreenHeight = 640;
  std::string StateFile;   // empty: start from defaults and write no file
  std::string Screenshot;  // empty: no picture
  bool Trace = false;
};

// KeyIndex of a key name (case-insensitive, ASCII or printed symbol), or -1.
int KeyIndexFromName(const std::string& name);
// Splits one argument into tokens; a number such as 1234.5 becomes one tap per character.
// Returns false with a message naming the bad token.
bool ParseTokens(const std::string& argument, std::vector<KeyToken>& tokens, std::string& error);
// Parses the whole command line (without the program name). False with a one-line message.
bool ParseCommandLine(const std::vector<std::string>& args, DriverOptions& options,
                      std::vector<KeyToken>& tokens, std::string& error);

// The three report items: the display line, the lit annunciators, the current value.
struct DriverReport {
  std::string Line;          // UTF-8, exactly as drawn
  std::string Annunciators;  // e.g. [SHIFT,STO,K,BEGIN]
  std::string Value;         // x= and the value with %.17g
};

class KeyDriver {
 public:
  explicit KeyDriver(const DriverOptions& options = {});
  ~KeyDriver();
  KeyDriver(const KeyDriver&) = delete;
  KeyDriver& operator=(const KeyDriver&) = delete;

  // False (with a message) when the screen or the picture cannot be set up.
  bool Start(std::string& error);
  // Runs one token; false once the calculator has been closed (the rest is ignored).
  bool Run(const KeyToken& token);
  // Ends like closing the window: stops a running search, saves the state file when one
  // is in use and writes the screenshot when one was asked for. False when the
  // screenshot could not be written.
  bool Finish(std::string& error);
  DriverReport Report();
  CalcState& State() { return state_; }
  CalculatorView& View() { return *view_; }

  struct Outside;  // the driver's stand-in for the window: timer and close request

 private:
  void Touch(int key);
  void Lift();
  void Draw();

  DriverOptions options_;
  CalcState state_;
  std::unique_ptr<Outside> outside_;
  std::unique_ptr<CalculatorView> view_;
};

// Runs a whole key sequence from defaults and returns the final report (for tests).
DriverReport RunKeys(const std::string& keys, const DriverOptions& options = {});
