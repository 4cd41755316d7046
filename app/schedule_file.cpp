// The schedule's settings beside the state file: their text, reading it without trusting
// it, and saving it as the state is.
#include "app/schedule_file.h"

#include <cstdio>
#include <vector>

#include "platform/file_system.h"

namespace {

// Turns ScheduleOptions into a short text of a header and four tab-separated lines, and reads such
// a text back. The decoder expects the lines in the order the encoder writes them and walks them
// with one offset, which ReadLine moves past each line it accepts; Choice then maps a word to a
// bool. Values gather in a local ScheduleOptions that is copied to the caller's only after the
// last check, so a refused text changes nothing there.
constexpr const char* kHeader = "schedule settings";

// A line "name\tvalue", or false.
bool ReadLine(const std::string& text, size_t& at, const char* name, std::string& value) {
  const size_t end = text.find('\n', at);
  // A line counts only with its newline, so a text cut off in the middle of its last line is
  // refused.
  if (end == std::string::npos) return false;
  const std::string line = text.substr(at, end - at);
  const std::string prefix = std::string(name) + "\t";
  if (line.compare(0, prefix.size(), prefix) != 0) return false;
  value = line.substr(prefix.size());
  at = end + 1;
  return true;
}

// One of two words, or false.
bool Choice(const std::string& value, const char* no, const char* yes, bool& out) {
  if (value != no && value != yes) return false;
  out = value == yes;
  return true;
}

}  // namespace

std::string EncodeScheduleSettings(const ScheduleOptions& o) {
  return std::string(kHeader) + "\n" + "first date\t" + (o.FirstDate ? IsoDateText(*o.FirstDate) : "none") + "\n" +
         "years\t" + (o.Years == ScheduleYears::Calendar ? "calendar" : "loan") + "\n" + "close balance\t" +
         (o.CloseBalance ? "on" : "off") + "\n" + "view\t" + (o.YearView ? "years" : "periods") + "\n";
}

bool DecodeScheduleSettings(const std::string& text, ScheduleOptions& options, std::string* why) {
  if (text.size() > kScheduleFileLimit) {
    if (why) *why = "larger than the settings can be";
    return false;
  }
  // compare clamps to the length of the text, so an empty or short one comes out unequal instead
  // of throwing.
  if (text.compare(0, std::string(kHeader).size() + 1, std::string(kHeader) + "\n") != 0) {
    if (why) *why = "no header";
    return false;
  }
  size_t at = std::string(kHeader).size() + 1;
  ScheduleOptions read;
  std::string value;
  bool calendar = false;
  bool years = false;
  if (!ReadLine(text, at, "first date", value)) {
    if (why) *why = "no line first date";
    return false;
  }
  // The word "none" skips the parse and leaves FirstDate at its default; any other value must
  // parse as a date.
  if (value != "none") {
    read.FirstDate = ParseIsoDate(value);
    if (!read.FirstDate) {
      if (why) *why = "no date in first date";
      return false;
    }
  }
  if (!ReadLine(text, at, "years", value) || !Choice(value, "loan", "calendar", calendar)) {
    if (why) *why = "no line years";
    return false;
  }
  read.Years = calendar ? ScheduleYears::Calendar : ScheduleYears::Loan;
  if (!ReadLine(text, at, "close balance", value) || !Choice(value, "off", "on", read.CloseBalance)) {
    if (why) *why = "no line close balance";
    return false;
  }
  if (!ReadLine(text, at, "view", value) || !Choice(value, "periods", "years", years)) {
    if (why) *why = "no line view";
    return false;
  }
  read.YearView = years;
  // The offset reaches the size only when the fourth line's newline is the last character.
  if (at != text.size()) {
    if (why) *why = "lines after the settings";
    return false;
  }
  options = read;
  return true;
}
