// The tape beside the state file: tape.tsv, the tape as tab-separated text (the same text
// Ctrl+Shift+C copies), the newest kTapeLimit lines, written atomically a second after a
// change as the state file is. A file that cannot be read as a tape is kept aside, and the
// calculator starts with an empty tape and says so.
#pragma once

#include <cstdint>
#include <string>

#include "calculator/tape.h"

constexpr const char* kTapeFileName = "tape.tsv";
// More than kTapeLimit lines of the longest kind could take: a larger file is no tape.
constexpr size_t kTapeFileLimit = 1 << 20;

// The tape's text as the file holds it.
std::string EncodeTape(const TapeRecord& tape);
// Reads the text back; false with a reason (in a few words) when it is not a tape this
// program wrote, leaving `tape` empty.
bool DecodeTape(const std::string& text, TapeRecord& tape, std::string& why);

struct TapeKeeper {
  std::string Path;            // the tape file; empty when the tape is not kept
  uint64_t SavedVersion = 0;   // the tape's Version the file holds
  std::string Problem;         // why the last save failed; empty while saving works
  std::string StartMessage;    // what the user is told at start (a damaged file), or empty
};

// Start-up, for the calculator that owns the state folder: reads the file into the tape,
// or keeps an unusable one aside and starts empty (StartMessage says so).
void StartTape(TapeKeeper& k, TapeRecord& tape, const std::string& folder);
// Reads the file without ever writing it, for a calculator that does not own the folder.
void ReadTapeOnly(const std::string& folder, TapeRecord& tape);
// True when the tape changed since the file was written.
bool TapeChanged(const TapeKeeper& k, const TapeRecord& tape);
// Writes the tape when it changed; a failure is said once on standard error and kept.
bool SaveTape(TapeKeeper& k, const TapeRecord& tape);
