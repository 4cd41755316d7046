// The tape file's text, and reading it back without trusting it.
#include "app/tape_file.h"

#include <charconv>
#include <cmath>

#include "calculator/text.h"
#include "desk/tables.h"

namespace {

// Writes a tape as tab-separated text and reads it back line by line: the header first, then one
// value and one label per line. Lines gather in a local list that replaces the tape's own only
// once the whole text has passed. The header must match what ToTsv makes of TapeTable, or
// DecodeTape refuses EncodeTape's own text.
constexpr const char* kHeader = "value\tlabel";
// The longest label the calculator prints is far shorter; a longer one is damage.
constexpr size_t kLabelLimit = 200;

// A label as the export guards it ('=, '+, '-, '@) is read back as the calculator printed it.
std::string Unguarded(std::string_view text) {
  // Only a quote before one of these four signs is dropped: '-5 becomes -5, while 'a keeps its
  // quote.
  if (text.size() >= 2 && text[0] == '\'' &&
      (text[1] == '=' || text[1] == '+' || text[1] == '-' || text[1] == '@')) {
    text.remove_prefix(1);
  }
  return std::string(text);
}

bool ValidLabel(const std::string& label) {
  if (label.size() > kLabelLimit) return false;
  // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as below 0x20.
  for (unsigned char c : label) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return ToUtf8(FromUtf8(label)) == label;  // valid UTF-8 only
}

}  // namespace

std::string EncodeTape(const TapeRecord& tape) { return ToTsv(TapeTable(tape)); }

bool DecodeTape(const std::string& text, TapeRecord& tape, std::string* why) {
  tape.Lines.clear();
  if (text.size() > kTapeFileLimit) {
    if (why) *why = "larger than a tape can be";
    return false;
  }
  std::deque<TapeLine> lines;
  size_t at = 0;
  size_t number = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    // The last line needs its newline too: a file cut inside a label would otherwise pass with the
    // shortened label.
    if (end == std::string::npos) {
      if (why) *why = "the last line is cut short";
      return false;
    }
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    ++number;
    if (number == 1) {
      if (line != kHeader) {
        if (why) *why = "no tape header";
        return false;
      }
      continue;
    }
    if (lines.size() >= kTapeLimit) {
      if (why) *why = "more lines than a tape keeps";
      return false;
    }
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos) {
      if (why) *why = "line " + std::to_string(number) + " is not a value and a label";
      return false;
    }
    TapeLine read;
    const std::string_view value = line.substr(0, tab);
    if (!value.empty()) {
      const auto r = std::from_chars(value.data(), value.data() + value.size(), read.Value);
      // from_chars stops quietly at the x of "12x", so the end pointer is checked; it also accepts
      // "inf" and "nan", which isfinite refuses.
      if (r.ec != std::errc() || r.ptr != value.data() + value.size() || !std::isfinite(read.Value)) {
        if (why) *why = "line " + std::to_string(number) + " has no number";
        return false;
      }
      read.HasValue = true;
    }
    read.Label = Unguarded(line.substr(tab + 1));
    if (!ValidLabel(read.Label)) {
      if (why) *why = "line " + std::to_string(number) + " has a damaged label";
      return false;
    }
    lines.push_back(std::move(read));
  }
  if (number == 0) {
    if (why) *why = "empty";
    return false;
  }
  tape.Lines = std::move(lines);
  ++tape.Version;
  return true;
}
