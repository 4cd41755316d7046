// The schedule's settings beside the state file: their text, reading it without trusting
// it, and saving it as the state is.
#include "app/schedule_file.h"

#include <cstdio>
#include <vector>

#include "platform/file_system.h"

namespace {

constexpr const char* kHeader = "schedule settings";

// A line "name\tvalue", or false.
bool ReadLine(const std::string& text, size_t& at, const char* name, std::string& value) {
  const size_t end = text.find('\n', at);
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

bool DecodeScheduleSettings(const std::string& text, ScheduleOptions& options, std::string& why) {
  if (text.size() > kScheduleFileLimit) {
    why = "larger than the settings can be";
    return false;
  }
  if (text.compare(0, std::string(kHeader).size() + 1, std::string(kHeader) + "\n") != 0) {
    why = "no header";
    return false;
  }
  size_t at = std::string(kHeader).size() + 1;
  ScheduleOptions read;
  std::string value;
  bool calendar = false;
  bool years = false;
  if (!ReadLine(text, at, "first date", value)) {
    why = "no line first date";
    return false;
  }
  if (value != "none") {
    read.FirstDate = ParseIsoDate(value);
    if (!read.FirstDate) {
      why = "no date in first date";
      return false;
    }
  }
  if (!ReadLine(text, at, "years", value) || !Choice(value, "loan", "calendar", calendar)) {
    why = "no line years";
    return false;
  }
  read.Years = calendar ? ScheduleYears::Calendar : ScheduleYears::Loan;
  if (!ReadLine(text, at, "close balance", value) || !Choice(value, "off", "on", read.CloseBalance)) {
    why = "no line close balance";
    return false;
  }
  if (!ReadLine(text, at, "view", value) || !Choice(value, "periods", "years", years)) {
    why = "no line view";
    return false;
  }
  read.YearView = years;
  if (at != text.size()) {
    why = "lines after the settings";
    return false;
  }
  options = read;
  return true;
}

void StartScheduleSettings(ScheduleKeeper& k, ScheduleOptions& options, const std::string& folder) {
  if (folder.empty()) return;
  k.Path = folder + "/" + kScheduleFileName;
  k.Saved = EncodeScheduleSettings(options);
  RemoveStaleTemporaries(folder, kScheduleFileName);
  std::vector<uint8_t> bytes;
  std::string why;
  switch (ReadFileBytes(k.Path, kScheduleFileLimit + 1, bytes, &why)) {
    case ReadResult::Missing:
      return;  // the defaults, written once the user changes one
    case ReadResult::Read: {
      const std::string text(bytes.begin(), bytes.end());
      if (DecodeScheduleSettings(text, options, why)) {
        k.Saved = text;
        return;
      }
      break;
    }
    case ReadResult::NotAFile:
    case ReadResult::Unreadable:
      break;
  }
  const std::string aside = SetAside(k.Path, &why);
  if (aside.empty()) {
    std::fprintf(stderr, "kalvex: the schedule settings %s could not be used (%s); they are not kept this time\n",
                 k.Path.c_str(), why.c_str());
    k.StartMessage = "schedule settings file unusable: the schedule's settings are not kept";
    k.Path.clear();
    return;
  }
  std::fprintf(stderr, "kalvex: the schedule settings %s could not be used (%s); it was kept as %s\n", k.Path.c_str(),
               why.c_str(), aside.c_str());
  k.StartMessage = "schedule settings file damaged (" + why + "): kept aside, the schedule starts as AMORT shows it";
  k.Saved.clear();  // the defaults are written at the first save
}

void ReadScheduleSettingsOnly(const std::string& folder, ScheduleOptions& options) {
  if (folder.empty()) return;
  std::vector<uint8_t> bytes;
  std::string why;
  if (ReadFileBytes(folder + "/" + kScheduleFileName, kScheduleFileLimit + 1, bytes, &why) == ReadResult::Read) {
    DecodeScheduleSettings(std::string(bytes.begin(), bytes.end()), options, why);
  }
}

bool ScheduleSettingsChanged(const ScheduleKeeper& k, const ScheduleOptions& options) {
  return !k.Path.empty() && EncodeScheduleSettings(options) != k.Saved;
}

bool SaveScheduleSettings(ScheduleKeeper& k, const ScheduleOptions& options) {
  if (!ScheduleSettingsChanged(k, options)) return true;
  const std::string text = EncodeScheduleSettings(options);
  std::string why;
  if (WriteFileAtomically(k.Path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), &why)) {
    k.Problem.clear();
    k.Saved = text;
    return true;
  }
  if (why != k.Problem) {
    std::fprintf(stderr, "kalvex: cannot save the schedule settings %s: %s\n", k.Path.c_str(), why.c_str());
  }
  k.Problem = why;
  return false;
}
