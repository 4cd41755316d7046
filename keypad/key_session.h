// The one path every front end drives the calculator by: the window, the key driver, the
// tests, the soak and the fuzz targets. Touches and lifts, typed keys, pasted numbers and
// columns, the panel's edits, the one-second timer, a finished search, undo and redo all
// go through a KeySession, which brackets each of them as one undo step.
//
// The undo step: one key (its touch and lift; a typed key with the SHIFT it needs), with
// the result of the search it started; one paste (a number or a whole column); one edit of
// the panel; one expiry of the timer (the keys a held mantissa kept back). A step that
// changed nothing worth taking back is none: keyed digits are not (← takes them back),
// but a paste that changed the line is.
//
// Without a picture, labelled values fit the display as they do in the default window
// (the fixed widths of the display font).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "calculator/calc_state.h"
#include "calculator/number_text.h"
#include "keypad/key_tokens.h"
#include "keypad/keyboard_map.h"
#include "keypad/undo_history.h"

// What a front end with a picture draws: a key pressed as it is touched, released as it
// is lifted, and the display after each step.
struct SessionFrontEnd {
  void* Context = nullptr;
  void (*Pressed)(void* context, int key) = nullptr;
  void (*Released)(void* context, int key) = nullptr;
  void (*Show)(void* context) = nullptr;
};

// The three report items: the display line, the lit annunciators, the current value.
struct SessionReport {
  std::string Line;          // UTF-8, exactly as drawn
  std::string Annunciators;  // e.g. [SHIFT,STO,K,BEGIN], [] when none
  std::string Value;         // x= and the shortest text that reads back as the value
};

struct PastedFlowsOutcome {
  bool Done = false;    // false: nothing changed
  bool Partly = false;  // some numbers did not fit after CF19
  std::string Message;  // the confirmation or the refusal, one line
};

enum class UndoOutcome { Nothing, Step, TapeBack };

class KeySession {
 public:
  // A calculator at its defaults with the current value 0 on the line, as at a first start.
  KeySession();
  ~KeySession();
  KeySession(const KeySession&) = delete;
  KeySession& operator=(const KeySession&) = delete;

  CalcState& State() { return state_; }
  const CalcState& State() const { return state_; }
  void SetFrontEnd(const SessionFrontEnd& front) { front_ = front; }
  // The program's own answers to the calculator (a window's timer, closing the window,
  // the state file, waking its UI thread when a search ends); each may be null. The session
  // keeps its own record of the timer and of closing either way.
  void SetHostCalls(const AppCalls& calls) { outer_ = calls; }
  // Whether each step waits for a search it started, as the key driver and the tests do,
  // or leaves it running for Collect, as a window does so that its keys stay live.
  void SetWaitForSearches(bool wait) { waitForSearches_ = wait; }
  // Whether the steps undo and redo take are noted, as in the window (the default). A caller
  // that knows no undo or redo token will come may leave them out: the keys act the same,
  // and noting a step costs more than many a key.
  void KeepUndoHistory(bool keep) { keepHistory_ = keep; }

  // Runs one token; false once the calculator has closed (OFF), after which nothing runs.
  // Every token but nowait:KEY waits for a search it started and posts its result.
  bool Run(const KeyToken& token);

  // The steps one at a time, as a window takes them from its events. A lift lifts the key
  // touched last.
  void Touch(int key);
  void Lift();
  // A typed key: SHIFT first for a shifted function (unless a SHIFT is pending), then the
  // key's touch and lift.
  void Type(const KeyChord& chord);
  // A pasted number typed as its keys; false, with the reason on the display and nothing
  // else changed, when the text is no number.
  bool Paste(std::string_view text);
  // A pasted column appended as cash flows.
  PastedFlowsOutcome PasteFlows(std::string_view text);
  // One or two pasted columns entered as statistics points (x Σ+, or x INPUT y Σ+).
  PastedFlowsOutcome PastePoints(std::string_view text);
  // A change made outside the keypad (the panel's x → CF), as one step named `name`.
  void Edit(std::string_view name, const std::function<void(CalcState&)>& change);
  // A message of the program's own on the display, which the next key ends; the
  // calculation stays as it was. An error (a help page that did not open) is printed on
  // the tape as errors are; a notice (a file kept aside) is not.
  enum class Message { Notice, Error };
  void ShowMessage(const std::u16string& text, Message kind);
  // The line cleared as at a start (the stored values kept), for the window's first frame.
  void ClearLine();
  // The one-second timer ran out (a window's timer event, the driver's tick).
  void Tick();
  // A search the window left running has ended: its result is posted.
  void Collect();
  UndoOutcome Undo();
  bool Redo();
  // Empties the tape; an Undo right after (nothing printed since) brings it back. False
  // when it was empty.
  bool ClearTape();
  // Ends like closing the window: a held mantissa ends (the keys held back act), then a
  // running search is stopped and posts.
  void Finish();

  // Another job's undo history in place of this one's (a window keeps one per job); the
  // clear of the tape an Undo could take back is forgotten, being the other job's.
  void SwapHistory(UndoHistory& other);
  // The display shown again after the state was put in place from outside (a job opened).
  void Refresh() { Show(); }

  bool Closed() const { return closed_; }
  bool TimerRunning() const { return timerRunning_; }
  const UndoHistory& History() const { return history_; }
  SessionReport Report() const;

 private:
  void BeginStep(std::string name, StepKind kind = StepKind::Key);
  void EndStep();
  // After a step's keys: the search it started is waited for, or left to Collect.
  void Settle(bool wait);
  void Show();
  void TouchOnly(int key);
  void LiftOnly();
  void TypeChords(const std::vector<KeyChord>& chords);

  CalcState state_;
  SessionFrontEnd front_;
  AppCalls outer_;
  bool waitForSearches_ = true;
  bool keepHistory_ = true;
  bool timerRunning_ = false;
  bool closed_ = false;
  UndoHistory history_;
  int touched_ = -1;                // the key touched last, which the next lift lifts
  bool stepOpen_ = false;           // Before was noted; After waits for the step's end
  std::string stepName_;            // what the step is called when it printed nothing
  StepKind stepKind_ = StepKind::Key;
  uint64_t stepTapeVersion_ = 0;    // the tape's Version when the step began
  uint64_t tapeClearedAt_ = 0;      // the tape's Version right after a clear Undo may take back
};

// Runs a whole key sequence from defaults and returns the final report, or the parse error
// in angle brackets as the line (for tests).
SessionReport RunKeys(const std::string& keys);
