// The 680-byte state file on disk: loaded with damaged values made safe, and saved atomically.
#include "app/state_file.h"

#include <cstring>
#include <vector>

#include "app/state_codec.h"
#include "calculator/resets.h"
#include "platform/file_system.h"

bool LoadState(CalcState& s, const std::string& path) {
  std::vector<uint8_t> read;
  if (!ReadFileBytes(path, kStateFileSize, read)) return false;
  // A raw read would have overwritten only the bytes it delivered; start from the
  // records as they are and lay the delivered bytes over them.
  StateBytes bytes = EncodeState(s);
  std::memcpy(bytes.data(), read.data(), read.size());
  DecodeState(s, bytes);
  MakeStoredStateSafe(s);
  return read.size() == kStateFileSize;
}

bool SaveState(const CalcState& s, const std::string& path) {
  if (path.empty()) return false;
  StateBytes bytes = EncodeState(s);
  return WriteFileAtomically(path, bytes.data(), bytes.size());
}

void RestoreStateAtStart(CalcState& s, const std::string& path) {
  if (!LoadState(s, path)) ResetStoredState(s);
  s.Mode.Reserved12 = 0;
  SaveState(s, path);
  PrepareAfterLoad(s);
}

bool SaveStateAtClose(CalcState& s, const std::string& path) {
  // The old file is intact after a failed atomic save, so the retry writes the same state
  // rather than defaults that would lose the user's data.
  return SaveState(s, path) || SaveState(s, path);
}

std::string DefaultStatePath() {
  std::string dir = StateDirectory();
  return dir.empty() ? std::string() : dir + "/kalv200se";
}
