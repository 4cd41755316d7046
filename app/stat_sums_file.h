// The statistics sums shifted by the first point (StatShift) beside the state file, as the
// tape is: statistics.tsv, a few lines of exact numbers, kept as the state file is
// (app/state_keeper.h). The state file keeps the six register sums as they are defined; this file keeps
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
bool DecodeStatSums(const std::string& text, StatShift& shift, std::string* why);
