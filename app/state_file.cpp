// The 680-byte state file on disk: strict reading, setting aside, atomic saving.
#include "app/state_file.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "app/state_codec.h"
#include "calculator/resets.h"
#include "platform/file_system.h"

StateLoad LoadStateFile(CalcState& s, const std::string& path, bool setAside) {
  StateLoad load;
  std::vector<uint8_t> read;
  // One byte more than a state file has tells a longer file from a whole one.
  const ReadResult result = ReadFileBytes(path, kStateFileSize + 1, read, &load.Reason);
  if (result == ReadResult::Missing) {
    load.Reason.clear();
    ResetStoredState(s);
    return load;
  }
  if (result == ReadResult::Read) {
    // A raw read would have overwritten only the bytes it delivered; start from the
    // records as they are and lay the delivered bytes over them.
    StateBytes bytes = EncodeState(s);
    std::memcpy(bytes.data(), read.data(), std::min(read.size(), bytes.size()));
    DecodeState(s, bytes);
    MakeStoredStateSafe(s);
    if (read.size() == kStateFileSize) {
      load.What = StateLoad::Outcome::Loaded;
      return load;
    }
    // Not a state file: only the fields no reset covers keep what a raw read put there.
    ResetStoredState(s);
    load.Reason = read.size() < kStateFileSize
                      ? "it is " + std::to_string(read.size()) + " bytes long, not " + std::to_string(kStateFileSize)
                      : "it is longer than " + std::to_string(kStateFileSize) + " bytes";
  } else {
    ResetStoredState(s);
  }
  if (!setAside) {
    load.What = StateLoad::Outcome::LeftInPlace;
    return load;
  }
  std::string why;
  load.KeptAs = SetAside(path, &why);
  if (load.KeptAs.empty()) {
    load.What = StateLoad::Outcome::LeftInPlace;
    load.Reason += "; " + why;
  } else {
    load.What = StateLoad::Outcome::KeptAside;
  }
  return load;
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
    if (why) *why = "the file there could not be moved aside, so it is left as it is";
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

std::string SaveTargetOf(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec) || !std::filesystem::is_regular_file(path, ec)) return path;
  const std::filesystem::path target = std::filesystem::canonical(path, ec);
  return ec ? path : target.string();
}

bool UsableAsStateFile(const std::string& path, std::string& why) {
  uint64_t size = 0;
  switch (KindOf(path, &size)) {
    case PathKind::Missing:
      return true;
    case PathKind::Other:
      why = "it is not a regular file";
      return false;
    case PathKind::Regular:
      break;
  }
  if (size == kStateFileSize) return true;
  why = "it is " + std::to_string(size) + " bytes long, not a state file of " + std::to_string(kStateFileSize);
  return false;
}
