// The files the calculator keeps while it runs: the state file, the tape, the statistics
// sums and points beside it, each a kept file (app/kept_file.h). Who owns them, saving
// within a second of the first change not yet saved (never on the key path itself), at
// close and in an emergency, and what the user is told when one cannot be read or written.
#pragma once

#include <cstdint>
#include <string>

#include "app/kept_file.h"
#include "app/state_codec.h"
#include "calculator/calc_state.h"
#include "desk/tables.h"

// What the display says of the state file at the start.
inline constexpr const char16_t* kStateKeptAside = u"state file kept aside";
inline constexpr const char16_t* kStateNotSaved = u"state not saved";
inline constexpr const char16_t* kStateInUse = u"in use elsewhere: not saved";

// Why a calculator does not own its folder.
enum class NotOwned { ByAnother, Unlockable };

struct StateKeeper {
  std::string Folder;                        // the state folder, which the owner keeps locked
  KeptFile State{.Name = "the state file"};  // kalv200se
  KeptFile Tape{.Name = "the tape file"};    // tape.tsv
  KeptFile Sums{.Name = "the statistics file"};  // statistics.tsv: the shifted sums
  KeptFile Points{.Name = "the statistics points file"};  // points.tsv: the Σ+ and Σ− entered
  KeptFile Settings{.Name = "the schedule settings file"};  // schedule.tsv
  bool KeepsTape = true;       // the window keeps the tape; kalvex-keys does not
  // The schedule page's settings, where a panel keeps them (the window); kalvex-keys only
  // reads them, its options standing in for them that run.
  ScheduleOptions* Schedule = nullptr;
  StateBytes LastSeen{};       // the records when a change was last noted
  uint64_t TapeSeen = 0;       // the tape's Version then
  uint64_t PointsSaved = 0;    // the points' Version the points file holds
  std::string NotSaved;        // why nothing is saved this run (another owner, no lock, ...)
  std::u16string StartNotice;  // what the display says once the window stands, or empty
  std::string PanelMessage;    // what the panel says at the start (the tape, the sums), or empty
  bool PanelMessageShort = false;  // ... and the display's short form: "tape file kept aside (F2)"
};

// One second after the first change not yet saved, the files are saved.
constexpr int kSaveDelayMs = 1000;

// Start-up once the single-instance claim is known, in the user's state folder. The owner
// loads each file (an unusable one is moved aside and the user told), removes temporaries
// of killed saves and saves the state at once; a calculator that does not own the folder
// only reads (`notOwned` says why: another calculator owns it, or the folder cannot be
// locked). What the user must know is said on standard error, StartNotice and
// PanelMessage.
void StartKeeping(StateKeeper& k, CalcState& s, bool owner, NotOwned notOwned = NotOwned::ByAnother,
                  const std::string& lockError = {});
// The same for a state file named by the user (kalvex-keys --state), with the sums beside
// it; the caller holds the folder's lock.
void StartKeepingAt(StateKeeper& k, CalcState& s, const std::string& stateFile);

// The same for a folder of the user's own kept files (a job's): the state file, the sums,
// the tape where the keeper keeps it and the schedule's settings where it has them, each
// under its usual name; `owner` as for StartKeeping (the caller holds the lock that makes
// it so). The keeper starts afresh but for KeepsTape and Schedule; what it has to say is
// in StartNotice and PanelMessage.
void StartKeepingIn(StateKeeper& k, CalcState& s, const std::string& folder, bool owner);

// After every event: true when something is not saved yet (the timer should run).
bool Unsaved(StateKeeper& k, const CalcState& s);
// Writes what changed. A failure is said once on standard error and kept in the file's
// Problem (the work stays in memory; the next save tries again).
void SaveNow(StateKeeper& k, const CalcState& s);
// The close: saves everything (the state twice if need be); false when anything is lost,
// CloseFailureText says what.
bool SaveAtClose(StateKeeper& k, CalcState& s);
std::string CloseFailureText(const StateKeeper& k);
// The display is gone or a signal came: one last save, nothing else.
void SaveInEmergency(const StateKeeper& k, const CalcState& s);

// What the window's title adds for the user: why something is not being saved, or empty.
std::string SaveStatusText(const StateKeeper& k);
