// The schedule page's settings beside the state file, as the tape and the statistics sums
// are: schedule.tsv, a few named lines (the first payment's date, loan or calendar years,
// the balance closed, the year view), written atomically a second after a change. The
// 680-byte state file stays as it is; these belong to the same state folder, so a
// calculator started on another state keeps its own. A file that cannot be read as one is
// kept aside and the defaults (the table AMORT matches) start.
#pragma once

#include <string>

#include "desk/tables.h"

constexpr const char* kScheduleFileName = "schedule.tsv";
// Far more than the file ever holds: a larger one is no such file.
constexpr size_t kScheduleFileLimit = 1024;

std::string EncodeScheduleSettings(const ScheduleOptions& options);
// Reads the text back; false with a reason (in a few words) when it is not such a file,
// leaving `options` as they were.
bool DecodeScheduleSettings(const std::string& text, ScheduleOptions& options, std::string& why);

struct ScheduleKeeper {
  std::string Path;          // the file; empty when the settings are not kept
  std::string Saved;         // the text the file holds (or the defaults' text, before any)
  std::string Problem;       // why the last save failed; empty while saving works
  std::string StartMessage;  // what the user is told at start (a damaged file), or empty
};

// Start-up, for the calculator that owns the state folder: reads the file, or keeps an
// unusable one aside (StartMessage says so). A missing file is written at the first change.
void StartScheduleSettings(ScheduleKeeper& k, ScheduleOptions& options, const std::string& folder);
// Reads the file without ever writing it (a calculator that does not own the folder,
// kalvex-keys --state).
void ReadScheduleSettingsOnly(const std::string& folder, ScheduleOptions& options);
bool ScheduleSettingsChanged(const ScheduleKeeper& k, const ScheduleOptions& options);
// Writes the settings when they changed; a failure is said once on standard error and kept.
bool SaveScheduleSettings(ScheduleKeeper& k, const ScheduleOptions& options);
