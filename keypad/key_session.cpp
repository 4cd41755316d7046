// The headless calculator: tokens become touches, lifts and timer expiries.
#include "keypad/key_session.h"

#include <charconv>

#include "calculator/resets.h"
#include "calculator/solver_thread.h"
#include "calculator/text.h"
#include "keypad/annunciators.h"
#include "keypad/key_dispatch.h"
#include "keypad/key_table.h"

KeySession::KeySession() {
  AppCalls& app = state_.host.App;
  app.Context = this;
  app.StartSecondTimer = [](void* c) { static_cast<KeySession*>(c)->timerRunning_ = true; };
  app.StopSecondTimer = [](void* c) { static_cast<KeySession*>(c)->timerRunning_ = false; };
  app.CloseApplication = [](void* c) { static_cast<KeySession*>(c)->closed_ = true; };
  app.SaveState = [](void* c) {
    auto* session = static_cast<KeySession*>(c);
    return session->save_ != nullptr && session->save_(session->saveContext_);
  };
  InitCalculator(state_);
}

KeySession::~KeySession() {
  state_.Solver.InterruptRequested.store(1);
  state_.Solver.Wait();
}

void KeySession::SetSaver(bool (*save)(void*), void* context) {
  save_ = save;
  saveContext_ = context;
}

bool KeySession::Run(const KeyToken& token) {
  if (closed_) return false;
  auto touch = [this](int key) {
    if (front_.Touch) {
      front_.Touch(front_.Context, key);
    } else {
      TouchKey(state_, key / kKeyColumns, key % kKeyColumns);
    }
  };
  auto lift = [this] {
    if (front_.Lift) {
      front_.Lift(front_.Context);
    } else {
      LiftKey(state_);
    }
  };
  if (token.What == KeyToken::Undo || token.What == KeyToken::Redo) {
    if (token.What == KeyToken::Undo) {
      history_.Undo(state_);
    } else {
      history_.Redo(state_);
    }
    if (front_.Show) front_.Show(front_.Context);
    return true;
  }
  if (keepHistory_) history_.Before(state_);
  switch (token.What) {
    case KeyToken::Tap:
    case KeyToken::NoWaitTap:
      touch(token.Key);
      lift();
      break;
    case KeyToken::Down:
      touch(token.Key);
      break;
    case KeyToken::Up:
      lift();
      break;
    case KeyToken::Tick:
      if (timerRunning_) SecondTimerExpired(state_);
      break;
    case KeyToken::Undo:
    case KeyToken::Redo:
      break;
  }
  if (token.What != KeyToken::NoWaitTap) CollectSolverResult(state_);
  if (keepHistory_) history_.After(state_);
  if (front_.Show) front_.Show(front_.Context);
  return !closed_;
}

void KeySession::Finish() {
  if (state_.MantissaHeld) SecondTimerExpired(state_);
  InterruptSolver(state_);
  if (front_.Show) front_.Show(front_.Context);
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

std::string ShortestText(double x) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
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
