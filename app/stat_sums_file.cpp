// The shifted statistics sums beside the state file: their text, and reading it back
// without trusting it.
#include "app/stat_sums_file.h"

#include <charconv>
#include <vector>

namespace {

// Stores a StatShift as a header and eight named lines of tab-separated hexadecimal numbers, and
// reads it back. kFields gives the line names and counts, Slots the matching members, and both
// directions walk the two together with one running index, so they share a single layout. The
// decoder fills a local StatShift and copies it to the caller's only once the whole text has
// passed.
constexpr const char* kHeader = "statistics sums shifted by the first point";

// A line's name and how many numbers follow it, in the file's order.
struct Field {
  const char* Name;
  int Count;
};
// The counts must add up to the 18 pointers Slots returns: 1 + 1 + 5 * 2 = 12, plus kStatSumCount,
// which therefore has to be 6. A larger sum would index past the vector.
constexpr Field kFields[] = {{"x0", 1},  {"y0", 1},  {"dx", 2},        {"dy", 2},
                             {"dxx", 2}, {"dyy", 2}, {"dxy", 2}, {"registers", kStatSumCount}};

// The numbers of each field, in the order of kFields.
std::vector<double*> Slots(StatShift& h) {
  // The pointers lead into `h` itself, so it must outlive the vector. A member added here needs
  // its count in kFields at the same place.
  return {&h.X0,           &h.Y0,           &h.Dx.Value,  &h.Dx.Compensation, &h.Dy.Value,
          &h.Dy.Compensation, &h.Dxx.Value, &h.Dxx.Compensation, &h.Dyy.Value, &h.Dyy.Compensation,
          &h.Dxy.Value,    &h.Dxy.Compensation, &h.Registers[0], &h.Registers[1], &h.Registers[2],
          &h.Registers[3], &h.Registers[4], &h.Registers[5]};
}

std::string Hex(double v) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::hex);
  return std::string(buffer, r.ptr);
}

}  // namespace

std::string EncodeStatSums(const StatShift& shift) {
  // Slots hands out writable pointers and so cannot take the const argument.
  StatShift copy = shift;
  const std::vector<double*> slots = Slots(copy);
  std::string text = std::string(kHeader) + "\n";
  size_t at = 0;
  for (const Field& f : kFields) {
    text += f.Name;
    // The index runs on across fields: x0 and y0 use slots 0 and 1, so dx starts at 2.
    for (int i = 0; i < f.Count; ++i) text += "\t" + Hex(*slots[at++]);
    text += "\n";
  }
  return text;
}

bool DecodeStatSums(const std::string& text, StatShift& shift, std::string* why) {
  if (text.size() > kStatSumsFileLimit) {
    if (why) *why = "larger than the sums can be";
    return false;
  }
  StatShift read;
  const std::vector<double*> slots = Slots(read);
  size_t at = 0;
  size_t slot = 0;
  auto line = [&](std::string& out) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    out.assign(text, at, end - at);
    at = end + 1;
    return true;
  };
  std::string current;
  if (!line(current) || current != kHeader) {
    if (why) *why = "no header";
    return false;
  }
  for (const Field& f : kFields) {
    if (!line(current)) {
      if (why) *why = std::string("no line ") + f.Name;
      return false;
    }
    const std::string prefix = std::string(f.Name) + "\t";
    if (current.compare(0, prefix.size(), prefix) != 0) {
      if (why) *why = std::string("no line ") + f.Name;
      return false;
    }
    // These point into `current`, which holds still until the next field's line is read.
    const char* p = current.data() + prefix.size();
    const char* end = current.data() + current.size();
    for (int i = 0; i < f.Count; ++i) {
      // The first number's tab was part of the prefix; each later one needs its own. A dx line
      // with a single number ends here with "too few numbers".
      if (i > 0) {
        if (p == end || *p != '\t') {
          if (why) *why = std::string("too few numbers in ") + f.Name;
          return false;
        }
        ++p;
      }
      // Parsing stops at the first character that cannot belong to the number, and `p` goes on
      // from there, so stray text meets the tab test or the end test below.
      const auto r = std::from_chars(p, end, *slots[slot++], std::chars_format::hex);
      if (r.ec != std::errc()) {
        if (why) *why = std::string("no number in ") + f.Name;
        return false;
      }
      p = r.ptr;
    }
    if (p != end) {
      if (why) *why = std::string("more than numbers in ") + f.Name;
      return false;
    }
  }
  // Anything after the registers line, even an empty line, leaves the offset short of the size and
  // is refused.
  if (at != text.size()) {
    if (why) *why = "lines after the sums";
    return false;
  }
  shift = read;
  return true;
}
