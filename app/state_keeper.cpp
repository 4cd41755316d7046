// The state file while the calculator runs: ownership, saving as the user goes, notices.
#include "app/state_keeper.h"

#include <cstdio>

#include "app/state_file.h"
#include "calculator/messages.h"
#include "calculator/resets.h"
#include "platform/file_system.h"

void StartKeeping(StateKeeper& k, CalcState& s, bool owner, NotOwned notOwned, const std::string& lockError) {
  k.Path = DefaultStatePath();
  k.Owner = owner && !k.Path.empty();
  if (k.Path.empty()) {
    std::fprintf(stderr, "kalvex: no state folder: nothing will be remembered\n");
    ResetStoredState(s);
    PrepareAfterLoad(s);
    k.Problem = "there is no state folder";
    k.StartNotice = MsgStateNotSaved;
    return;
  }
  k.Folder = StateDirectory();
  if (!k.Owner) {
    // Another calculator owns the file, or nothing could keep another from writing it:
    // show what it holds, and never write it.
    LoadStateFile(s, k.Path, false);
    PrepareAfterLoad(s);
    if (notOwned == NotOwned::Unlockable) {
      std::fprintf(stderr, "kalvex: the state folder %s cannot be locked (%s); this calculator runs without saving\n",
                   k.Folder.c_str(), lockError.c_str());
      k.Problem = "the state folder cannot be locked";
      k.StartNotice = MsgStateNotSaved;
      return;
    }
    std::fprintf(stderr,
                 "kalvex: another calculator owns %s and does not answer; this one runs without saving\n",
                 k.Path.c_str());
    k.Problem = "another calculator owns the state";
    k.StartNotice = MsgStateInUse;
    return;
  }
  RemoveStaleTemporaries(k.Folder, kStateFileName);
  k.Path = SaveTargetOf(k.Path);
  bool saved = false;
  std::string why;
  const StateLoad load = RestoreStateAtStart(s, k.Path, &saved, &why);
  switch (load.What) {
    case StateLoad::Outcome::KeptAside:
      std::fprintf(stderr, "kalvex: %s could not be used (%s); it was kept as %s and the calculator starts afresh\n",
                   k.Path.c_str(), load.Reason.c_str(), load.KeptAs.c_str());
      k.StartNotice = MsgStateKeptAside;
      break;
    case StateLoad::Outcome::LeftInPlace:
      std::fprintf(stderr, "kalvex: %s could not be used (%s); it is left as it is and nothing will be saved\n",
                   k.Path.c_str(), load.Reason.c_str());
      k.Owner = false;
      k.Problem = "the state file there is not ours";
      k.StartNotice = MsgStateNotSaved;
      return;
    case StateLoad::Outcome::Loaded:
    case StateLoad::Outcome::FirstStart:
      break;
  }
  k.LastSaved = EncodeState(s);
  k.LastSeen = k.LastSaved;
  if (!saved) {
    k.Problem = why;
    std::fprintf(stderr, "kalvex: cannot save %s: %s\n", k.Path.c_str(), why.c_str());
    if (k.StartNotice == 0) k.StartNotice = MsgStateNotSaved;
    k.LastSaved = {};  // the file does not hold it: the next change tries again
  }
}

bool NoteChanges(StateKeeper& k, const CalcState& s) {
  if (!k.Owner) return false;
  const StateBytes now = EncodeState(s);
  if (now == k.LastSeen) return false;
  k.LastSeen = now;
  return true;
}

void SaveNow(StateKeeper& k, const CalcState& s) {
  if (!k.Owner) return;
  const StateBytes now = EncodeState(s);
  if (now == k.LastSaved && k.Problem.empty()) return;
  std::string why;
  if (WriteFileAtomically(k.Path, now.data(), now.size(), &why)) {
    if (!k.Problem.empty()) std::fprintf(stderr, "kalvex: %s is saved again\n", k.Path.c_str());
    k.Problem.clear();
    k.LastSaved = now;
    return;
  }
  if (why != k.Problem) std::fprintf(stderr, "kalvex: cannot save %s: %s\n", k.Path.c_str(), why.c_str());
  k.Problem = why;
}

bool SaveAtClose(StateKeeper& k, CalcState& s) {
  if (!k.Owner) return true;
  std::string why;
  if (SaveStateAtClose(s, k.Path, &why)) return true;
  k.Problem = why;
  return false;
}

void SaveInEmergency(const StateKeeper& k, const CalcState& s) {
  if (!k.Owner) return;
  const StateBytes now = EncodeState(s);
  WriteFileAtomically(k.Path, now.data(), now.size());
}

std::string SaveStatusText(const StateKeeper& k) {
  if (k.Problem.empty()) return {};
  return "not saved: " + k.Problem;
}
