// kalvex-keys --batch: many independent calculations in one run. Each line of tokens runs
// from the same starting state and prints one CSV row; lines run on every core while the
// rows come out in input order, and the input is read as a stream, so a batch of any
// length runs in the same memory.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/key_driver.h"

constexpr int kMaxBatchJobs = 64;
// A line longer than this is not run (its row says so): a batch line is a calculation,
// and the limit keeps every line's memory small whatever the input holds.
constexpr size_t kBatchLineLimit = 1 << 20;

// The columns --columns may name (case-insensitive): the registers as --registers names
// them, npv and irr as --flows shows them, and the annunciators.
bool ParseColumns(std::string_view list, std::vector<std::string>& columns, std::string& error);
std::string ColumnNameList();

struct BatchSummary {
  long long Lines = 0;   // lines read
  long long Failed = 0;  // lines whose row has an error
  bool WriteFailed = false;
  std::string Error;     // why reading or writing stopped the batch; empty when it ran to the end
};

// What a batch can be told from outside, for tests: a function run before each rate search
// (where a test makes a search take long enough for the time limit to end it).
struct BatchHooks {
  std::function<void()> BeforeEachSearch;
};

// Prepares the starting state every line runs from (the defaults, or the state file read
// once; nothing is ever written). False, with a one-line reason, when the screen or the
// state file cannot be used.
bool PrepareBatch(const DriverOptions& options, CalcValues& start, std::string& error);

// Reads lines from `input` (a file descriptor) until its end and writes the header and one
// row per line to `output`: line,display,x[,columns],error.
BatchSummary RunBatch(const DriverOptions& options, const CalcValues& start, int input, int output,
                      const BatchHooks& hooks = {});
