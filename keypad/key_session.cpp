// The key session: every way into the calculator, each as one undo step.
#include "keypad/key_session.h"


#include "calculator/evaluation.h"
#include "calculator/number_entry.h"
#include "calculator/number_text.h"
#include "calculator/resets.h"
#include "calculator/result.h"
#include "calculator/solver_thread.h"
#include "calculator/text.h"
#include "keypad/annunciators.h"
#include "keypad/key_dispatch.h"
#include "keypad/key_table.h"
#include "keypad/pasted_column.h"
#include "keypad/pasted_number.h"
#include "keypad/prefix_states.h"
#include "keypad/queries.h"

namespace {

KeySession& SessionOf(void* context) { return *static_cast<KeySession*>(context); }

// A key's step as the user keyed it, for a step that prints no tape line of its own: the
// pending prefix and the key ("DISP 4", "SHIFT .").
std::string KeyStepName(const CalcState& s, int key) {
  const AnnunciatorPair prefix = AnnunciatorTexts(s.Mode.PrefixState);
  std::string name;
  for (std::u16string_view part : {prefix.ShiftText, prefix.PrefixText, std::u16string_view(KeyTable[key].KeyText)}) {
    if (!part.empty()) name += (name.empty() ? "" : " ") + ToUtf8(part);
  }
  return name;
}

}  // namespace

KeySession::KeySession() {
  AppCalls& app = state_.host.App;
  app.Context = this;
  app.StartSecondTimer = [](void* c) {
    KeySession& session = SessionOf(c);
    session.timerRunning_ = true;
    if (session.outer_.StartSecondTimer) session.outer_.StartSecondTimer(session.outer_.Context);
  };
  app.StopSecondTimer = [](void* c) {
    KeySession& session = SessionOf(c);
    session.timerRunning_ = false;
    if (session.outer_.StopSecondTimer) session.outer_.StopSecondTimer(session.outer_.Context);
  };
  app.CloseRequested = [](void* c) {
    KeySession& session = SessionOf(c);
    session.closed_ = true;
    if (session.outer_.CloseRequested) session.outer_.CloseRequested(session.outer_.Context);
  };
  app.SaveRequested = [](void* c) {
    KeySession& session = SessionOf(c);
    return session.outer_.SaveRequested != nullptr && session.outer_.SaveRequested(session.outer_.Context);
  };
  // Called on the worker thread: only passes the wake-up on.
  app.ResultReady = [](void* c) {
    KeySession& session = SessionOf(c);
    if (session.outer_.ResultReady) session.outer_.ResultReady(session.outer_.Context);
  };
  InitCalculator(state_);
}

KeySession::~KeySession() {
  state_.Solver.InterruptRequested.store(1);
  state_.Solver.Wait();
}

void KeySession::BeginStep(std::string name, StepKind kind) {
  // A step still open is one whose search the window left running: the touch that begins
  // this one stops it, and what it posts belongs to the key that started it.
  if (stepOpen_) {
    InterruptSolver(state_);
    EndStep();
  }
  if (keepHistory_) history_.Before(state_);
  stepOpen_ = true;
  stepName_ = std::move(name);
  stepKind_ = kind;
  stepTapeVersion_ = state_.Tape.Version;
}

void KeySession::EndStep() {
  if (!stepOpen_) return;
  stepOpen_ = false;
  if (!keepHistory_) return;
  // The step is called by the first line it printed (STO 1, CF2, CLEAR ALL), which is how
  // the tape already names it; a step that printed nothing by what was done.
  std::string name = stepName_;
  const uint64_t printed = state_.Tape.Version - stepTapeVersion_;
  if (printed > 0 && printed <= state_.Tape.Lines.size()) {
    name = state_.Tape.Lines[state_.Tape.Lines.size() - printed].Label;
  }
  history_.After(state_, name, stepKind_);
}

void KeySession::Settle(bool wait) {
  if (wait) CollectSolverResult(state_);
  // A search left running keeps its step open until it posts (Collect) or a key stops it.
  if (!state_.Solver.Busy()) EndStep();
}

void KeySession::Show() {
  if (front_.Show) front_.Show(front_.Context);
}

void KeySession::TouchOnly(int key) {
  touched_ = key;
  if (front_.Pressed) front_.Pressed(front_.Context, key);
  TouchKey(state_, key / kKeyColumns, key % kKeyColumns);
}

void KeySession::LiftOnly() {
  if (touched_ >= 0 && front_.Released) front_.Released(front_.Context, touched_);
  LiftKey(state_);
}

void KeySession::Touch(int key) {
  if (closed_) return;
  BeginStep(KeyStepName(state_, key));
  TouchOnly(key);
  Show();
}

void KeySession::Lift() {
  if (closed_) return;
  LiftOnly();
  Settle(waitForSearches_);
  Show();
}

void KeySession::TypeChords(const std::vector<KeyChord>& chords) {
  for (const KeyChord& chord : chords) {
    if (closed_) return;
    if (chord.Shifted && !IsShiftedState(state_.Mode.PrefixState)) {
      TouchOnly(KeyShift);
      LiftOnly();
    }
    TouchOnly(chord.Key);
    LiftOnly();
  }
}

void KeySession::Type(const KeyChord& chord) {
  if (closed_) return;
  BeginStep(KeyStepName(state_, chord.Key));
  TypeChords({chord});
  Settle(waitForSearches_);
  Show();
}

bool KeySession::Paste(std::string_view text) {
  if (closed_) return false;
  const PastedNumber pasted = ReadPastedNumber(text, state_.Mode.RadixComma != 0);
  if (pasted.Keys.empty()) {
    // Said on the display; the next key ends the message and the calculation goes on.
    InterruptSolver(state_);
    ShowErrorText(state_, FromUtf8(pasted.Refusal));
    Show();
    return false;
  }
  BeginStep("paste", StepKind::Paste);
  TypeChords(pasted.Keys);
  Settle(waitForSearches_);
  Show();
  return true;
}

PastedFlowsOutcome KeySession::PasteFlows(std::string_view text) {
  PastedFlowsOutcome out;
  if (closed_) return out;
  InterruptSolver(state_);
  // The pasted numbers are typed: nothing half done may take them in.
  if (CalculationPending(state_) ||
      (state_.Mode.PrefixState != PrefixNone && state_.Mode.PrefixState != PrefixFinancial)) {
    out.Message = "paste: finish the calculation first (= or CLR)";
    return out;
  }
  if (state_.Mode.EntryStatus == EntryKeying && !state_.NumberText.empty()) {
    out.Message = "paste: the number being keyed comes first (CFj or CLR)";
    return out;
  }
  const PastedColumn column = ReadPastedColumn(text, state_.Mode.RadixComma != 0, state_.Finance.FlowIndex + 1);
  if (!column.Refusal.empty()) {
    out.Message = column.Refusal;
    return out;
  }
  BeginStep("paste of flows", StepKind::Paste);
  TypeChords(ColumnKeys(column));
  Settle(waitForSearches_);
  Show();
  out.Done = true;
  out.Partly = column.Left > 0;
  out.Message = ColumnMessage(column);
  return out;
}

PastedFlowsOutcome KeySession::PastePoints(std::string_view text) {
  PastedFlowsOutcome out;
  if (closed_) return out;
  InterruptSolver(state_);
  // Σ+ would take a pending calculation or INPUT value into the first point.
  if (CalculationPending(state_) || state_.InputPending ||
      (state_.Mode.PrefixState != PrefixNone && state_.Mode.PrefixState != PrefixFinancial)) {
    out.Message = "paste: finish the calculation first (= or CLR)";
    return out;
  }
  if (state_.Mode.EntryStatus == EntryKeying && !state_.NumberText.empty()) {
    out.Message = "paste: the number being keyed comes first (\u03A3+ or CLR)";
    return out;
  }
  const PastedPoints points = ReadPastedPoints(text, state_.Mode.RadixComma != 0);
  if (!points.Refusal.empty()) {
    out.Message = points.Refusal;
    return out;
  }
  BeginStep("paste of points", StepKind::Paste);
  TypeChords(PointKeys(points));
  Settle(waitForSearches_);
  Show();
  // The points were typed (one step Ctrl+Z takes back), even where a key refused one.
  out.Done = true;
  out.Partly = ShowsError(state_);
  out.Message = out.Partly ? "paste stopped: " + ToUtf8(state_.MessageText) : PointsMessage(points);
  return out;
}

void KeySession::Edit(std::string_view name, const std::function<void(CalcState&)>& change) {
  if (closed_) return;
  BeginStep(std::string(name));
  InterruptSolver(state_);
  change(state_);
  Settle(waitForSearches_);
  Show();
}

void KeySession::ShowMessage(const std::u16string& text, Message kind) {
  InterruptSolver(state_);
  if (kind == Message::Error) {
    ShowErrorText(state_, text);
  } else {
    ShowNoticeText(state_, text);
  }
  Show();
}

void KeySession::ClearLine() {
  ClearCalculation(state_);
  Show();
}

void KeySession::Tick() {
  if (closed_ || !timerRunning_) return;
  BeginStep("tick");
  timerRunning_ = false;
  SecondTimerExpired(state_);
  Settle(waitForSearches_);
  Show();
}

void KeySession::Collect() {
  CollectSolverResult(state_);
  if (!state_.Solver.Busy()) EndStep();
  Show();
}

UndoOutcome KeySession::Undo() {
  if (stepOpen_) {
    InterruptSolver(state_);
    EndStep();
  }
  // A clear of the tape, with nothing printed since, is the last thing done.
  if (tapeClearedAt_ != 0 && state_.Tape.Version == tapeClearedAt_) {
    tapeClearedAt_ = 0;
    if (RestoreTape(state_.Tape)) return UndoOutcome::TapeBack;
  }
  const bool undone = history_.Undo(state_);
  Show();
  return undone ? UndoOutcome::Step : UndoOutcome::Nothing;
}

bool KeySession::Redo() {
  if (stepOpen_) {
    InterruptSolver(state_);
    EndStep();
  }
  const bool redone = history_.Redo(state_);
  Show();
  return redone;
}

bool KeySession::ClearTape() {
  if (!::ClearTape(state_.Tape)) return false;
  tapeClearedAt_ = state_.Tape.Version;
  return true;
}

bool KeySession::Run(const KeyToken& token) {
  if (closed_) return false;
  const bool wait = token.What != KeyToken::NoWaitTap && waitForSearches_;
  switch (token.What) {
    case KeyToken::Tap:
    case KeyToken::NoWaitTap:
      BeginStep(KeyStepName(state_, token.Key));
      TouchOnly(token.Key);
      LiftOnly();
      Settle(wait);
      Show();
      break;
    case KeyToken::Down:
      Touch(token.Key);
      break;
    case KeyToken::Up:
      LiftOnly();
      Settle(wait);
      Show();
      break;
    case KeyToken::Tick:
      Tick();
      break;
    case KeyToken::Undo:
      Undo();
      break;
    case KeyToken::Redo:
      Redo();
      break;
    case KeyToken::Paste:
      Paste(token.Pasted);
      break;
    case KeyToken::PastePoints:
    case KeyToken::PasteFlows: {
      const PastedFlowsOutcome outcome =
          token.What == KeyToken::PasteFlows ? PasteFlows(token.Pasted) : PastePoints(token.Pasted);
      // Without a panel to say it in, a refusal is said where a refused number is.
      if (!outcome.Done) {
        ShowErrorText(state_, FromUtf8(outcome.Message));
        Show();
      }
      break;
    }
  }
  return !closed_;
}

void KeySession::SwapHistory(UndoHistory& other) {
  EndStep();
  std::swap(history_, other);
  tapeClearedAt_ = 0;
}

void KeySession::Finish() {
  if (state_.MantissaHeld) SecondTimerExpired(state_);
  InterruptSolver(state_);
  EndStep();
  Show();
}

SessionReport KeySession::Report() const {
  SessionReport r;
  r.Line = ToUtf8(state_.MessageText);
  std::string lit(1, '[');
  bool first = true;
  for (const LitAnnunciator& a : LitAnnunciators(state_)) {
    if (!first) lit += ",";
    lit += ToUtf8(a.Text);
    first = false;
  }
  lit += "]";
  r.Annunciators = std::move(lit);
  r.Value = "x=" + ShortestText(state_.XValue);
  return r;
}

SessionReport RunKeys(const std::string& keys) {
  std::vector<KeyToken> tokens;
  std::string error;
  if (!ParseTokens(keys, tokens, error)) return {"<" + error + ">", "", ""};
  KeySession session;
  for (const KeyToken& t : tokens) {
    if (!session.Run(t)) break;
  }
  session.Finish();
  return session.Report();
}
