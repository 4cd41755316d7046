// The state file while the calculator runs: who owns it, saving shortly after every change
// (never on the key path itself), at close and in an emergency, and what the user is told
// when it cannot be read or written.
#pragma once

#include <string>

#include "app/state_codec.h"
#include "calculator/calc_state.h"

struct StateKeeper {
  std::string Path;            // the state file; empty without a state folder
  std::string Folder;          // its folder, which the owner keeps locked
  bool Owner = false;          // this process saves it
  StateBytes LastSaved{};      // what the file holds, as far as this process knows
  StateBytes LastSeen{};       // the records when a change was last noted
  std::string Problem;         // why the last save failed; empty while saving works
  int StartNotice = 0;         // a MessageCode to show once the window stands, or 0
};

// The state is saved within a second of the first change not yet saved.
constexpr int kSaveDelayMs = 1000;

// Start-up once the single-instance claim is known: the owner loads the file (an unusable
// one is moved aside and the user told), removes temporaries of killed saves and saves
// at once; a calculator that does not own the file only reads it (`notOwned` says why:
// another calculator owns it, or the folder cannot be locked). Says on standard error
// what the user must know and leaves the display notice in StartNotice.
enum class NotOwned { ByAnother, Unlockable };
void StartKeeping(StateKeeper& k, CalcState& s, bool owner, NotOwned notOwned = NotOwned::ByAnother,
                  const std::string& lockError = {});

// After every event: true when the records differ from what was seen last, so the save
// timer should start over.
bool NoteChanges(StateKeeper& k, const CalcState& s);
// Writes the records when they differ from the file. A failure is said once on standard
// error and kept in Problem (the work stays in memory; the next change tries again).
void SaveNow(StateKeeper& k, const CalcState& s);
// The close: saves (twice if need be); false with Problem set when the state is lost.
bool SaveAtClose(StateKeeper& k, CalcState& s);
// The display is gone or a signal came: one last save, nothing else.
void SaveInEmergency(const StateKeeper& k, const CalcState& s);

// What the window's title adds for the user: why the state is not being saved, or empty.
std::string SaveStatusText(const StateKeeper& k);
