// The 680-byte state file on disk: read strictly (only a regular file, never waiting on
// a FIFO or device), set aside when it cannot be used rather than overwritten, loaded with
// damaged values made safe, and saved atomically.
#pragma once

#include <string>

#include "app/state_codec.h"
#include "calculator/calc_state.h"

// What start-up found at the state file's path.
struct StateLoad {
  enum class Outcome {
    Loaded,        // a whole state file
    FirstStart,    // nothing there: the defaults
    KeptAside,     // something unusable, now moved to KeptAs; the defaults (or what part of
                   // it could be read, as a raw read of it would have left)
    LeftInPlace,   // something unusable that was not (or could not be) moved: never overwrite it
  };
  Outcome What = Outcome::FirstStart;
  std::string KeptAs;  // where an unusable file went
  std::string Reason;  // why it could not be used, in a few words
};

// Reads the file into the stored records. A file of another length is no state file: its
// first bytes still land in the records as a raw read would put them, but every field a
// reset covers takes its default, so only the fields no reset covers keep what it held. With setAside, anything but a whole state file is moved
// aside; without it (a calculator that does not own the file) nothing on disk changes.
StateLoad LoadStateFile(CalcState& s, const std::string& path, bool setAside);

// True only when the whole file was written; the previous file survives a failure, and
// `why` says what failed.
bool SaveState(const CalcState& s, const std::string& path, std::string* why = nullptr);

// Start-up of the calculator that owns the file: load (or the defaults), save at once
// unless an unusable file could not be moved, then start clean. `saved` and `why` tell how
// the first save went.
StateLoad RestoreStateAtStart(CalcState& s, const std::string& path, bool* saved = nullptr, std::string* why = nullptr);
// Close: save; a failed save is tried once more with the same state.
bool SaveStateAtClose(CalcState& s, const std::string& path, std::string* why = nullptr);

// The state file of this user: kalv200se in the application's state folder; empty when
// the folder cannot be made.
std::string DefaultStatePath();
constexpr const char* kStateFileName = "kalv200se";

// The file a save writes for path: a link to a regular file (a dotfiles folder) is
// followed, so that the save replaces the file and the link stays.
std::string SaveTargetOf(const std::string& path);

// Whether a path may be used as a state file by a tool: nothing there yet, or a regular
// file of exactly 680 bytes. Otherwise false with the reason.
bool UsableAsStateFile(const std::string& path, std::string& why);
