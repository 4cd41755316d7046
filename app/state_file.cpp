// The 680-byte state file on disk: taking its bytes, loading, saving.
#include "app/state_file.h"

#include <cstring>
#include <filesystem>

#include "calculator/resets.h"
#include "platform/file_system.h"

bool TakeStateBytes(CalcState& s, const std::string& bytes, std::string* why) {
  // A raw read would have overwritten only the bytes it delivered; start from the records
  // as they are and lay the delivered bytes over them.
  StateBytes image = EncodeState(s);
  std::memcpy(image.data(), bytes.data(), std::min(bytes.size(), image.size()));
  DecodeState(s, image);
  MakeStoredStateSafe(s);
  if (bytes.size() == kStateFileSize) return true;
  ResetStoredState(s);
  if (why) *why = bytes.size() < kStateFileSize
            ? "it is " + std::to_string(bytes.size()) + " bytes long, not " + std::to_string(kStateFileSize)
            : "it is longer than " + std::to_string(kStateFileSize) + " bytes";
  return false;
}

StateLoad LoadStateFile(CalcState& s, KeptFile& k, const std::string& path, bool owner) {
  const std::filesystem::path where(path);
  const std::string folder = where.parent_path().empty() ? "." : where.parent_path().string();
  const KeptStart start = OpenKeptFile(k, folder, where.filename().string(), kStateFileSize, owner,
                                       [&s](const std::string& bytes, std::string* why) {
                                         return TakeStateBytes(s, bytes, why);
                                       });
  StateLoad load;
  load.Reason = start.Reason;
  load.KeptAs = start.KeptAs;
  switch (start.What) {
    case KeptOutcome::Read:
      load.What = StateLoad::Outcome::Loaded;
      return load;
    case KeptOutcome::Missing:
      load.What = StateLoad::Outcome::FirstStart;
      break;
    case KeptOutcome::KeptAside:
      load.What = StateLoad::Outcome::KeptAside;
      break;
    case KeptOutcome::LeftInPlace:
    case KeptOutcome::Link:
    case KeptOutcome::NotRead:
      load.What = StateLoad::Outcome::LeftInPlace;
      break;
  }
  // What could not be taken leaves the defaults (a short file's raw read kept where no reset
  // reaches).
  ResetStoredState(s);
  return load;
}

StateLoad LoadStateFile(CalcState& s, const std::string& path, bool owner) {
  KeptFile k{.Name = "the state file"};
  return LoadStateFile(s, k, path, owner);
}

bool SaveState(const CalcState& s, const std::string& path, std::string* why) {
  if (path.empty()) {
    if (why) *why = "there is no state folder";
    return false;
  }
  StateBytes bytes = EncodeState(s);
  return WriteFileAtomically(path, bytes.data(), bytes.size(), why);
}

StateLoad RestoreStateAtStart(CalcState& s, const std::string& path, bool* saved, std::string* why) {
  StateLoad load = LoadStateFile(s, path, true);
  s.Mode.Reserved12 = 0;
  bool ok = false;
  if (load.What == StateLoad::Outcome::LeftInPlace) {
    if (why) *why = "the file there is left as it is (" + load.Reason + ")";
  } else {
    ok = SaveState(s, path, why);
  }
  if (saved) *saved = ok;
  PrepareAfterLoad(s);
  return load;
}

bool SaveStateAtClose(CalcState& s, const std::string& path, std::string* why) {
  // The old file is intact after a failed atomic save, so the retry writes the same state
  // rather than defaults that would lose the user's data.
  return SaveState(s, path, why) || SaveState(s, path, why);
}

std::string DefaultStatePath() {
  std::string dir = StateDirectory();
  return dir.empty() ? std::string() : dir + "/" + kStateFileName;
}

bool UsableAsStateFile(const std::string& path, std::string* why) {
  if (IsSymbolicLink(path)) {
    if (why) *why = "it is a symbolic link, which is never followed";
    return false;
  }
  uint64_t size = 0;
  switch (KindOf(path, &size)) {
    case PathKind::Missing:
      return true;
    case PathKind::Other:
      if (why) *why = "it is not a regular file";
      return false;
    case PathKind::Regular:
      break;
  }
  if (size == kStateFileSize) return true;
  if (why) *why = "it is " + std::to_string(size) + " bytes long, not a state file of " + std::to_string(kStateFileSize);
  return false;
}
