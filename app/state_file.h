// The 680-byte state file on disk: its bytes taken into the stored records (damaged values
// made safe), read strictly through the kept-file life (app/kept_file.h: never through a
// link, set aside when it cannot be used rather than overwritten), and saved atomically.
#pragma once

#include <string>

#include "app/kept_file.h"
#include "app/state_codec.h"
#include "calculator/calc_state.h"

// What start-up found at the state file's path.
struct StateLoad {
  enum class Outcome {
    Loaded,        // a whole state file
    FirstStart,    // nothing there: the defaults
    KeptAside,     // something unusable, now moved to KeptAs; the defaults (or what part of
                   // it could be read, as a raw read of it would have left)
    LeftInPlace,   // something unusable that was not (or could not) be moved, or a symbolic
                   // link: never overwrite it
  };
  Outcome What = Outcome::FirstStart;
  std::string KeptAs;  // where an unusable file went
  std::string Reason;  // why it could not be used, in a few words
};

// Takes a file's bytes into the stored records. Bytes of another length are no state file:
// the first of them still land in the records as a raw read would put them, but every
// field a reset covers takes its default, so only the fields no reset covers keep what
// they held; false then, with the reason.
bool TakeStateBytes(CalcState& s, const std::string& bytes, std::string* why);

// Reads the file into the stored records through `k` (the defaults when nothing usable is
// there). With owner, anything but a whole state file is moved aside; without it (a
// calculator that does not own the file) nothing on disk changes.
StateLoad LoadStateFile(CalcState& s, KeptFile& k, const std::string& path, bool owner);
StateLoad LoadStateFile(CalcState& s, const std::string& path, bool owner);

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

// Whether a path may be used as a state file by a tool: nothing there yet, or a regular
// file (not a symbolic link) of exactly 680 bytes. Otherwise false with the reason.
bool UsableAsStateFile(const std::string& path, std::string* why);
