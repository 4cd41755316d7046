// Dates and paper by the desktop's locale.
#include "platform/locale_text.h"

#include <langinfo.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Writes dates and picks a paper size from the LC_TIME and LC_PAPER settings that
// FollowDesktopLocale loads. TodayText feeds LocalDateText, which hands a format and the day to
// DateInFormat. LocalPaperSize asks the C library first and falls back to the locale's name in the
// environment. A program starts in the C locale, so before FollowDesktopLocale runs dates come out
// as ISO 8601 and paper is judged by that name alone.
bool IsCLocale(const char* name) {
  return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
         std::strncmp(name, "C.", 2) == 0;
}

// The locale the environment names for a category, as setlocale reads it: LC_ALL, then the
// category's own variable, then LANG.
std::string EnvironmentLocale(const char* category) {
  for (const char* variable : {"LC_ALL", category, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return {};
}

}  // namespace

void FollowDesktopLocale() {
  // Where the named locale is not installed, setlocale changes nothing: the category stays C and
  // the readers below take their fallback.
  std::setlocale(LC_TIME, "");
  std::setlocale(LC_PAPER, "");
}

std::string DateInFormat(const std::string& format, int year, int month, int day) {
  std::string wide = format;
  // "%d/%m/%y" becomes "%d/%m/%Y", so 2025 is written in full.
  for (size_t at = wide.find("%y"); at != std::string::npos; at = wide.find("%y", at + 2)) wide[at + 1] = 'Y';
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  char text[128];
  const size_t length = wide.empty() ? 0 : std::strftime(text, sizeof text, wide.c_str(), &tm);
  // strftime gives 0 when the text does not fit and leaves the buffer's contents unspecified, so
  // the ISO form is written over them.
  if (length == 0) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
  }
  return std::string(text, length);
}

std::string LocalDateText(int year, int month, int day) {
  // The C locale's date format (01/31/25) is no desktop's choice: ISO 8601 stands for it.
  if (IsCLocale(std::setlocale(LC_TIME, nullptr))) return DateInFormat("%Y-%m-%d", year, month, day);
  return DateInFormat(nl_langinfo(D_FMT), year, month, day);
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return LocalDateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

PaperSize PaperForLocaleName(std::string_view name) {
  const size_t underscore = name.find('_');
  if (underscore == std::string_view::npos) return PaperSize::A4;
  std::string_view territory = name.substr(underscore + 1);
  // "DE@euro" is cut to "DE"; with neither mark present find_first_of gives npos and substr keeps
  // the whole rest.
  territory = territory.substr(0, territory.find_first_of(".@"));
  static constexpr std::string_view kLetter[] = {"US", "CA", "MX", "PH", "CL", "CO", "CR", "GT",
                                                 "NI", "PA", "PR", "SV", "VE", "DO", "BZ"};
  for (std::string_view t : kLetter) {
    if (territory == t) return PaperSize::Letter;
  }
  return PaperSize::A4;
}

PaperSize LocalPaperSize() {
  if (!IsCLocale(std::setlocale(LC_PAPER, nullptr))) {
    // glibc answers these two with numbers (millimetres) in the pointer's place.
    const auto height = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
    // Letter is 11 inches high, 279.4 mm, which the locale holds as 279.
    return height == 279 ? PaperSize::Letter : PaperSize::A4;
  }
  return PaperForLocaleName(EnvironmentLocale("LC_PAPER"));
}

void PaperPoints(PaperSize paper, double& width, double& height) {
  if (paper == PaperSize::Letter) {
    // 8.5 x 11 inches at 72 points to the inch.
    width = 612;
    height = 792;
  } else {
    width = 595.2756;  // 210 x 297 mm
    height = 841.8898;
  }
}
