// The statistics points (the list of Σ+ and Σ− the statistics page shows) beside the state
// file, as the tape is: points.tsv, kept as the state file is (app/state_keeper.h). The
// state file keeps the sums; this file keeps the points as they were entered.
#pragma once

#include <string>

#include "calculator/calc_state.h"

constexpr const char* kStatPointsFileName = "points.tsv";
// The newest 100,000 entries take under 6 MB; a larger file is no such file.
constexpr size_t kStatPointsFileLimit = 16u << 20;

// A header, the count of older entries no longer listed, then one line per entry: the key
// (Σ+ or Σ−), x, and y for a two-variable point, in hexadecimal floating point so that they
// read back bit for bit.
std::string EncodeStatPoints(const StatPointList& points);
// Reads the text back; false with a reason (in a few words) when it is not such a file,
// leaving `points` as it was.
bool DecodeStatPoints(const std::string& text, StatPointList& points, std::string* why);
