// The schedule page's settings beside the state file, as the tape and the statistics sums
// are: schedule.tsv, a few named lines (the first payment's date, loan or calendar years,
// the balance closed, the year view), kept as the state file is (app/state_keeper.h). The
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
bool DecodeScheduleSettings(const std::string& text, ScheduleOptions& options, std::string* why);
