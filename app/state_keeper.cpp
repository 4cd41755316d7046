// The files beside the state while the calculator runs: ownership, saving as the user
// goes, notices.
#include "app/state_keeper.h"

#include <cstdio>
#include <filesystem>

#include "app/schedule_file.h"
#include "app/stat_points_file.h"
#include "app/stat_sums_file.h"
#include "app/state_file.h"
#include "app/tape_file.h"
#include "calculator/resets.h"
#include "platform/file_system.h"

namespace {

// Built from the iterator range, so zero bytes inside the image are kept and the string has the
// image's full length.
std::string Bytes(const StateBytes& image) { return std::string(image.begin(), image.end()); }

std::string SettingsBytes(const StateKeeper& k);

// The points are encoded only when they changed: a hundred thousand lines are not written,
// nor compared, for nothing.
bool PointsOwed(const StateKeeper& k, const CalcState& s) {
  // Points are owed when their version moved since the last good save, when it is not known what
  // the file holds, or when the last attempt left a problem. The last two make a save be tried
  // again even though the user entered nothing new.
  return s.Points.Version() != k.PointsSaved || !k.Points.SavedKnown || !k.Points.Problem.empty();
}

// Nothing owed counts as success. PointsSaved moves only after a good write, so points that failed
// to save stay owed.
bool SavePoints(StateKeeper& k, const CalcState& s) {
  if (!PointsOwed(k, s)) return true;
  if (!SaveKeptFile(k.Points, EncodeStatPoints(s.Points))) return false;
  k.PointsSaved = s.Points.Version();
  return true;
}

void Say(const std::string& text) {
  if (!text.empty()) std::fprintf(stderr, "kalvex: %s\n", text.c_str());
}

// Several files can have something to say at one start, so the texts are joined with "; " rather
// than the last replacing the first.
void AddPanelMessage(StateKeeper& k, const std::string& text) {
  if (!text.empty()) k.PanelMessage += (k.PanelMessage.empty() ? "" : "; ") + text;
}

// The state file, then the statistics sums and (for the window) the tape beside it.
void OpenFiles(StateKeeper& k, CalcState& s, const std::string& folder, const std::string& stateName, bool owner) {
  // The state file comes first because its outcome decides NotSaved and StartNotice for the whole
  // run; the files beside it only add to the panel's message.
  const StateLoad load = LoadStateFile(s, k.State, folder + "/" + stateName, owner);
  switch (load.What) {
    case StateLoad::Outcome::KeptAside:
      Say(k.State.Path + " could not be used (" + load.Reason + "); it was kept as " + load.KeptAs +
          " and the calculator starts afresh");
      k.StartNotice = kStateKeptAside;
      break;
    case StateLoad::Outcome::LeftInPlace:
      // A calculator that does not own the folder is not told here: StartKeeping gives it its own
      // reason afterwards.
      if (owner) {
        Say(k.State.Path + " could not be used (" + load.Reason + "); it is left as it is and nothing will be saved");
        k.NotSaved = IsSymbolicLink(k.State.Path) ? "the state file is a symbolic link" : "the state file there is not ours";
        k.StartNotice = kStateNotSaved;
      }
      break;
    case StateLoad::Outcome::Loaded:
    case StateLoad::Outcome::FirstStart:
      break;
  }
  // An earlier notice wins over a failed first save, so the user still learns that the old file
  // was kept aside. Reserved12 is cleared before the image is encoded, so the saved file holds
  // zero there. PrepareAfterLoad runs after this save, the same order as in RestoreStateAtStart.
  if (k.State.Owner) {
    s.Mode.Reserved12 = 0;
    // Saved at once, so that a file that cannot be written is known before any work is.
    if (!SaveKeptFile(k.State, Bytes(EncodeState(s))) && k.StartNotice.empty()) k.StartNotice = kStateNotSaved;
  }
  PrepareAfterLoad(s);

  // A text that cannot be decoded leaves s.Shift as it was, so a damaged file does not leave
  // half-read sums behind.
  const KeptStart sums = OpenKeptFile(k.Sums, folder, kStatSumsFileName, kStatSumsFileLimit, owner,
                                      [&s](const std::string& bytes, std::string* why) {
                                        return DecodeStatSums(bytes, s.Shift, why);
                                      });
  // A file that was read or is simply missing needs no word to the user.
  switch (sums.What) {
    case KeptOutcome::KeptAside:
      Say(KeptStartText(k.Sums, sums));
      AddPanelMessage(k, "statistics sums file damaged (" + sums.Reason +
                             "): kept aside, statistics from the registers' sums");
      break;
    case KeptOutcome::LeftInPlace:
    case KeptOutcome::Link:
      if (owner) {
        Say(KeptStartText(k.Sums, sums));
        AddPanelMessage(k, "statistics sums file unusable (" + sums.Reason + "): statistics from the registers' sums");
      }
      break;
    default:
      break;
  }

  const KeptStart points = OpenKeptFile(k.Points, folder, kStatPointsFileName, kStatPointsFileLimit, owner,
                                        [&s](const std::string& bytes, std::string* why) {
                                          return DecodeStatPoints(bytes, s.Points, why);
                                        });
  switch (points.What) {
    // The version is taken after decoding, so points just read from the file do not count as
    // changed and are not written straight back.
    case KeptOutcome::Read:
      k.PointsSaved = s.Points.Version();
      break;
    case KeptOutcome::KeptAside:
      Say(KeptStartText(k.Points, points));
      AddPanelMessage(k, "statistics points file damaged (" + points.Reason +
                             "): kept aside, the points start unlisted (the sums still hold them)");
      break;
    case KeptOutcome::LeftInPlace:
    case KeptOutcome::Link:
      if (owner) {
        Say(KeptStartText(k.Points, points));
        AddPanelMessage(k, "statistics points file unusable (" + points.Reason + "): the points are not kept");
      }
      break;
    default:
      break;
  }

  // Without KeepsTape the tape file is neither opened nor reported here, and Unsaved and the save
  // functions skip it by the same flag.
  if (k.KeepsTape) {
    const KeptStart tape = OpenKeptFile(k.Tape, folder, kTapeFileName, kTapeFileLimit, owner,
                                        [&s](const std::string& bytes, std::string* why) {
                                          return DecodeTape(bytes, s.Tape, why);
                                        });
    switch (tape.What) {
      case KeptOutcome::KeptAside:
        Say(KeptStartText(k.Tape, tape) + " and the tape starts empty");
        AddPanelMessage(k, "tape file damaged (" + tape.Reason + "): kept aside, the tape starts empty");
        k.PanelMessageShort = true;
        break;
      case KeptOutcome::LeftInPlace:
      case KeptOutcome::Link:
        if (owner) {
          Say(KeptStartText(k.Tape, tape));
          AddPanelMessage(k, "tape file unusable (" + tape.Reason + "): this tape is not kept");
          k.PanelMessageShort = true;
        }
        break;
      default:
        break;
    }
  }
  // The settings are decoded straight into the options that the caller's pointer names, so those
  // must outlive the keeper. Ownership is passed on only where the tape is kept too: a calculator
  // without a tape reads the settings but does not own their file.
  if (k.Schedule != nullptr) {
    ScheduleOptions& options = *k.Schedule;
    const KeptStart settings = OpenKeptFile(k.Settings, folder, kScheduleFileName, kScheduleFileLimit,
                                            owner && k.KeepsTape, [&options](const std::string& bytes, std::string* why) {
                                              return DecodeScheduleSettings(bytes, options, why);
                                            });
    switch (settings.What) {
      // The current options are recorded as if they were already on disk, so they do not count as
      // a change by themselves.
      case KeptOutcome::Missing:
        // The defaults are written once the user changes one.
        k.Settings.Saved = EncodeScheduleSettings(options);
        k.Settings.SavedKnown = true;
        break;
      case KeptOutcome::KeptAside:
        Say(KeptStartText(k.Settings, settings));
        AddPanelMessage(k, "schedule settings file damaged (" + settings.Reason +
                               "): kept aside, the schedule starts as AMORT shows it");
        break;
      case KeptOutcome::LeftInPlace:
      case KeptOutcome::Link:
        if (owner) {
          Say(KeptStartText(k.Settings, settings));
          AddPanelMessage(k, "schedule settings file unusable (" + settings.Reason + "): the settings are not kept");
        }
        break;
      default:
        break;
    }
  }
  // The starting marks are taken last, once loading and PrepareAfterLoad have changed the records,
  // so that the loading itself is not mistaken for the user's work.
  k.LastSeen = EncodeState(s);
  k.TapeSeen = s.Tape.Version;
}

std::string SettingsBytes(const StateKeeper& k) {
  return k.Schedule != nullptr ? EncodeScheduleSettings(*k.Schedule) : std::string();
}

}  // namespace

// Loads through OpenFiles whoever owns the folder, then explains to a calculator that does not own
// it why its work will not last. `notOwned` and `lockError` matter only when `owner` is false.
void StartKeeping(StateKeeper& k, CalcState& s, bool owner, NotOwned notOwned, const std::string& lockError) {
  const std::string path = DefaultStatePath();
  // With no folder there is nothing to open, so the records take their defaults and OpenFiles is
  // not called; the kept files stay unopened for this run.
  if (path.empty()) {
    Say("no state folder: nothing will be remembered");
    ResetStoredState(s);
    PrepareAfterLoad(s);
    k.NotSaved = "there is no state folder";
    k.StartNotice = kStateNotSaved;
    return;
  }
  k.Folder = StateDirectory();
  OpenFiles(k, s, k.Folder, kStateFileName, owner);
  if (owner) return;
  // Another calculator owns the files, or nothing could keep another from writing them:
  // what they hold is shown, and they are never written.
  if (notOwned == NotOwned::Unlockable) {
    // This notice and NotSaved are set after OpenFiles, so they replace what it may have left
    // there.
    Say("the state folder " + k.Folder + " cannot be locked (" + lockError + "); this calculator runs without saving");
    k.NotSaved = "the state folder cannot be locked";
    k.StartNotice = kStateNotSaved;
    return;
  }
  Say("another calculator owns " + path + " and does not answer; this one runs without saving");
  k.NotSaved = "another calculator owns the state";
  k.StartNotice = kStateInUse;
}

void StartKeepingAt(StateKeeper& k, CalcState& s, const std::string& stateFile) {
  const std::filesystem::path where(stateFile);
  // A bare name such as "mine" means the current folder, "."; "jobs/mine" gives the folder "jobs"
  // and the name "mine".
  k.Folder = where.parent_path().empty() ? "." : where.parent_path().string();
  // Must be set before OpenFiles, which reads it to decide about the tape and about owning the
  // schedule settings.
  k.KeepsTape = false;
  OpenFiles(k, s, k.Folder, where.filename().string(), true);
}

void StartKeepingIn(StateKeeper& k, CalcState& s, const std::string& folder, bool owner) {
  // A new keeper drops the previous folder's saved images, versions, problems and messages, so
  // nothing of one job is compared with or reported for another. Unsaved work of the previous
  // folder must be saved before this call.
  StateKeeper fresh;
  fresh.KeepsTape = k.KeepsTape;
  fresh.Schedule = k.Schedule;
  // A calculator that does not own its folder keeps saying why, whichever job it shows.
  const std::string notSaved = k.NotSaved.empty() ? std::string("another calculator owns the state") : k.NotSaved;
  // NotSaved is copied out above because this assignment wipes it; it goes back in only when the
  // new folder is not owned either.
  k = std::move(fresh);
  k.Folder = folder;
  OpenFiles(k, s, folder, kStateFileName, owner);
  if (!owner) k.NotSaved = notSaved;
}

// Compares without writing. Only files this calculator owns count, so one that merely reads does
// not keep the timer running.
bool Unsaved(StateKeeper& k, const CalcState& s) {
  bool unsaved = false;
  if (k.State.Owner) {
    const StateBytes now = EncodeState(s);
    k.LastSeen = now;
    unsaved = KeptFileChanged(k.State, Bytes(now));
  }
  // The tape is judged by its version number, with no need to encode it. An unknown file content
  // or an earlier problem also counts as unsaved, so a failed save is tried again.
  if (k.KeepsTape && k.Tape.Owner && (s.Tape.Version != k.TapeSeen || !k.Tape.SavedKnown || !k.Tape.Problem.empty())) {
    unsaved = true;
  }
  // Once something is known to be unsaved the sums are not encoded at all, since `||` stops at the
  // first true.
  if (k.Sums.Owner) unsaved = unsaved || KeptFileChanged(k.Sums, EncodeStatSums(s.Shift));
  if (k.Points.Owner && PointsOwed(k, s)) unsaved = true;
  if (k.Schedule != nullptr && k.Settings.Owner) unsaved = unsaved || KeptFileChanged(k.Settings, SettingsBytes(k));
  return unsaved;
}

// Each file is saved on its own, so a failure in one does not stop the others. No result is
// returned: what went wrong stays in each file's Problem, where SaveStatusText finds it.
void SaveNow(StateKeeper& k, const CalcState& s) {
  SaveKeptFile(k.State, Bytes(EncodeState(s)));
  if (k.KeepsTape && (s.Tape.Version != k.TapeSeen || !k.Tape.SavedKnown || !k.Tape.Problem.empty())) {
    // Encoded only when the tape changed: two thousand lines are not written for nothing.
    if (SaveKeptFile(k.Tape, EncodeTape(s.Tape))) k.TapeSeen = s.Tape.Version;
  }
  SaveKeptFile(k.Sums, EncodeStatSums(s.Shift));
  SavePoints(k, s);
  if (k.Schedule != nullptr) SaveKeptFile(k.Settings, SettingsBytes(k));
}

bool SaveAtClose(StateKeeper& k, CalcState& s) {
  // Encoded once, so both attempts write the same bytes.
  const std::string state = Bytes(EncodeState(s));
  // The old file is intact after a failed atomic save, so the retry writes the same state
  // rather than defaults that would lose the user's data.
  bool ok = SaveKeptFile(k.State, state) || SaveKeptFile(k.State, state);
  // A tape that is already saved is no failure and leaves `ok` alone. TapeSeen moves only after a
  // good write.
  if (k.KeepsTape && (s.Tape.Version != k.TapeSeen || !k.Tape.SavedKnown || !k.Tape.Problem.empty())) {
    if (SaveKeptFile(k.Tape, EncodeTape(s.Tape))) {
      k.TapeSeen = s.Tape.Version;
    } else {
      ok = false;
    }
  }
  // The save stands before `&& ok` on purpose: the other way round, an earlier failure would skip
  // it, and one file that cannot be written would cost the user the rest.
  ok = SaveKeptFile(k.Sums, EncodeStatSums(s.Shift)) && ok;
  ok = SavePoints(k, s) && ok;
  if (k.Schedule != nullptr) ok = SaveKeptFile(k.Settings, SettingsBytes(k)) && ok;
  return ok;
}

// Lists each file that has a problem, in a fixed order and joined with "; ". The result is empty
// when none has one.
std::string CloseFailureText(const StateKeeper& k) {
  std::string text;
  for (const KeptFile* f : {&k.State, &k.Tape, &k.Sums, &k.Points, &k.Settings}) {
    if (f->Problem.empty()) continue;
    text += (text.empty() ? "" : "; ") + f->Name + " could not be saved to " + f->Path + ": " + f->Problem;
  }
  return text;
}

// The keeper is const, so no version or mark moves here. The state goes first, being what matters
// most if time runs out. The tape is encoded without asking whether it changed, while the points,
// which can be far longer, are written only when owed.
void SaveInEmergency(const StateKeeper& k, const CalcState& s) {
  SaveKeptFileNow(k.State, Bytes(EncodeState(s)));
  if (k.KeepsTape) SaveKeptFileNow(k.Tape, EncodeTape(s.Tape));
  SaveKeptFileNow(k.Sums, EncodeStatSums(s.Shift));
  if (PointsOwed(k, s)) SaveKeptFileNow(k.Points, EncodeStatPoints(s.Points));
  if (k.Schedule != nullptr) SaveKeptFileNow(k.Settings, SettingsBytes(k));
}

// Gives only the first reason that applies. NotSaved leads because it covers the whole run, then
// the state file, then the files beside it; a later problem shows once the earlier ones are gone.
std::string SaveStatusText(const StateKeeper& k) {
  if (!k.NotSaved.empty()) return "not saved: " + k.NotSaved;
  if (!k.State.Problem.empty()) return "not saved: " + k.State.Problem;
  if (!k.Tape.Problem.empty()) return "tape not saved: " + k.Tape.Problem;
  if (!k.Sums.Problem.empty()) return "statistics sums not saved: " + k.Sums.Problem;
  if (!k.Points.Problem.empty()) return "statistics points not saved: " + k.Points.Problem;
  if (!k.Settings.Problem.empty()) return "schedule settings not saved: " + k.Settings.Problem;
  return {};
}
