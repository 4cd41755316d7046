// The statistics sums shifted by the first point (StatShift) beside the state file, as the
// tape is: statistics.tsv, a few lines of exact numbers, written atomically a second after
// a change. The state file keeps the six register sums as they are defined; this file keeps
// what the results are worked out from. A file that cannot be read as one is kept aside and
// the calculator answers from the registers' sums (StatShift says when it may not).
#pragma once

#include <string>

#include "calculator/calc_state.h"

constexpr const char* kStatSumsFileName = "statistics.tsv";
// Far more than the file ever holds: a larger one is no such file.
constexpr size_t kStatSumsFileLimit = 4096;

// The sums as the file holds them: one name and its numbers per line, the numbers in
// hexadecimal floating point, so that they read back bit for bit.
std::string EncodeStatSums(const StatShift& shift);
// Reads the text back; false with a reason (in a few words) when it is not such a file,
// leaving `shift` as it was.
bool DecodeStatSums(const std::string& text, StatShift& shift, std::string& why);

struct StatSumsKeeper {
  std::string Path;          // the file; empty when the sums are not kept
  std::string Saved;         // the text the file holds, as far as this process knows
  std::string Problem;       // why the last save failed; empty while saving works
  std::string StartMessage;  // what the user is told at start (a damaged file), or empty
};

// Start-up, for the calculator that owns the state folder: reads the file into `shift`, or
// keeps an unusable one aside (StartMessage says so).
void StartStatSums(StatSumsKeeper& k, StatShift& shift, const std::string& folder);
// Reads the file without ever writing it, for a calculator that does not own the folder.
void ReadStatSumsOnly(const std::string& folder, StatShift& shift);
// True when the sums differ from what the file holds.
bool StatSumsChanged(const StatSumsKeeper& k, const StatShift& shift);
// Writes the sums when they changed; a failure is said once on standard error and kept.
bool SaveStatSums(StatSumsKeeper& k, const StatShift& shift);
