// A calculator driven by key tokens without a window: the same touch, lift, one-second
// timer and worker path the window takes. The key driver, the tests, the soak and the fuzz
// targets run it; without a picture, labelled values fit the display as they do in the
// default window (the fixed widths of the display font).
#pragma once

#include <string>

#include "calculator/calc_state.h"
#include "keypad/key_tokens.h"
#include "keypad/undo_history.h"

// What a front end with a picture does instead of the plain touch and lift (so the pressed
// keys are drawn too), and after each token (so the display follows).
struct SessionFrontEnd {
  void* Context = nullptr;
  void (*Touch)(void* context, int key) = nullptr;
  void (*Lift)(void* context) = nullptr;
  void (*Show)(void* context) = nullptr;
};

// The three report items: the display line, the lit annunciators, the current value.
struct SessionReport {
  std::string Line;          // UTF-8, exactly as drawn
  std::string Annunciators;  // e.g. [SHIFT,STO,K,BEGIN], [] when none
  std::string Value;         // x= and the shortest text that reads back as the value
};

class KeySession {
 public:
  // A calculator at its defaults with the current value 0 on the line, as at a first start.
  KeySession();
  ~KeySession();
  KeySession(const KeySession&) = delete;
  KeySession& operator=(const KeySession&) = delete;

  CalcState& State() { return state_; }
  void SetFrontEnd(const SessionFrontEnd& front) { front_ = front; }
  // Called when a key asks to save (CLEAR ALL, the reset); false when the file failed.
  void SetSaver(bool (*save)(void* context), void* context);
  // Whether the steps undo and redo take are noted, as in the window (the default). A caller
  // that knows no undo or redo token will come may leave them out: the keys act the same,
  // and noting a step costs more than many a key.
  void KeepUndoHistory(bool keep) { keepHistory_ = keep; }

  // Runs one token; false once the calculator has closed (OFF), after which nothing runs.
  // Every token but nowait:KEY waits for a search it started and posts its result; undo and
  // redo step through the keys that changed what the calculator keeps, as Ctrl+Z does.
  bool Run(const KeyToken& token);
  // Ends like closing the window: a held mantissa ends (the keys held back act), then a
  // running search is stopped and posts.
  void Finish();

  bool Closed() const { return closed_; }
  bool TimerRunning() const { return timerRunning_; }
  SessionReport Report() const;

 private:
  CalcState state_;
  SessionFrontEnd front_;
  bool (*save_)(void*) = nullptr;
  void* saveContext_ = nullptr;
  bool timerRunning_ = false;
  bool closed_ = false;
  bool keepHistory_ = true;
  UndoHistory history_;
};

// The value as the report prints it: the shortest decimal text that reads back as x.
std::string ShortestText(double x);

// Runs a whole key sequence from defaults and returns the final report, or the parse error
// in angle brackets as the line (for tests).
SessionReport RunKeys(const std::string& keys);
