// The tape file: its text, reading it without trusting it, and saving it as the state is.
#include "app/tape_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "calculator/text.h"
#include "desk/tables.h"
#include "platform/file_system.h"

namespace {

constexpr const char* kHeader = "value\tlabel";
// The longest label the calculator prints is far shorter; a longer one is damage.
constexpr size_t kLabelLimit = 200;

// A label as the export guards it ('=, '+, '-, '@) is read back as the calculator printed it.
std::string Unguarded(std::string_view text) {
  if (text.size() >= 2 && text[0] == '\'' &&
      (text[1] == '=' || text[1] == '+' || text[1] == '-' || text[1] == '@')) {
    text.remove_prefix(1);
  }
  return std::string(text);
}

bool ValidLabel(const std::string& label) {
  if (label.size() > kLabelLimit) return false;
  for (unsigned char c : label) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return ToUtf8(FromUtf8(label)) == label;  // valid UTF-8 only
}

}  // namespace

std::string EncodeTape(const TapeRecord& tape) { return ToTsv(TapeTable(tape)); }

bool DecodeTape(const std::string& text, TapeRecord& tape, std::string& why) {
  tape.Lines.clear();
  if (text.size() > kTapeFileLimit) {
    why = "larger than a tape can be";
    return false;
  }
  std::deque<TapeLine> lines;
  size_t at = 0;
  size_t number = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      why = "the last line is cut short";
      return false;
    }
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    ++number;
    if (number == 1) {
      if (line != kHeader) {
        why = "no tape header";
        return false;
      }
      continue;
    }
    if (lines.size() >= kTapeLimit) {
      why = "more lines than a tape keeps";
      return false;
    }
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos) {
      why = "line " + std::to_string(number) + " is not a value and a label";
      return false;
    }
    TapeLine read;
    const std::string_view value = line.substr(0, tab);
    if (!value.empty()) {
      const auto r = std::from_chars(value.data(), value.data() + value.size(), read.Value);
      if (r.ec != std::errc() || r.ptr != value.data() + value.size() || !std::isfinite(read.Value)) {
        why = "line " + std::to_string(number) + " has no number";
        return false;
      }
      read.HasValue = true;
    }
    read.Label = Unguarded(line.substr(tab + 1));
    if (!ValidLabel(read.Label)) {
      why = "line " + std::to_string(number) + " has a damaged label";
      return false;
    }
    lines.push_back(std::move(read));
  }
  if (number == 0) {
    why = "empty";
    return false;
  }
  tape.Lines = std::move(lines);
  ++tape.Version;
  return true;
}

void StartTape(TapeKeeper& k, TapeRecord& tape, const std::string& folder) {
  if (folder.empty()) return;
  k.Path = folder + "/" + kTapeFileName;
  RemoveStaleTemporaries(folder, kTapeFileName);
  std::vector<uint8_t> bytes;
  std::string why;
  switch (ReadFileBytes(k.Path, kTapeFileLimit + 1, bytes, &why)) {
    case ReadResult::Missing:
      k.SavedVersion = tape.Version;
      return;
    case ReadResult::Read: {
      if (DecodeTape(std::string(bytes.begin(), bytes.end()), tape, why)) {
        k.SavedVersion = tape.Version;
        return;
      }
      break;
    }
    case ReadResult::NotAFile:
    case ReadResult::Unreadable:
      break;
  }
  std::string aside = SetAside(k.Path, &why);
  if (aside.empty()) {
    // What cannot be moved is not ours to overwrite: the tape is not kept this run.
    std::fprintf(stderr, "kalvex: the tape %s could not be used (%s); the tape is not kept this time\n",
                 k.Path.c_str(), why.c_str());
    k.StartMessage = "tape file unusable: this tape is not kept";
    k.Path.clear();
    return;
  }
  std::fprintf(stderr, "kalvex: the tape %s could not be used (%s); it was kept as %s and the tape starts empty\n",
               k.Path.c_str(), why.c_str(), aside.c_str());
  k.StartMessage = "tape file damaged (" + why + "): kept aside, the tape starts empty";
  k.SavedVersion = tape.Version - 1;  // the empty tape is written at the first save
}

void ReadTapeOnly(const std::string& folder, TapeRecord& tape) {
  if (folder.empty()) return;
  std::vector<uint8_t> bytes;
  std::string why;
  if (ReadFileBytes(folder + "/" + kTapeFileName, kTapeFileLimit + 1, bytes, &why) == ReadResult::Read) {
    DecodeTape(std::string(bytes.begin(), bytes.end()), tape, why);
  }
}

bool TapeChanged(const TapeKeeper& k, const TapeRecord& tape) { return !k.Path.empty() && tape.Version != k.SavedVersion; }

bool SaveTape(TapeKeeper& k, const TapeRecord& tape) {
  if (!TapeChanged(k, tape)) return true;
  const std::string text = EncodeTape(tape);
  std::string why;
  if (WriteFileAtomically(k.Path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), &why)) {
    k.Problem.clear();
    k.SavedVersion = tape.Version;
    return true;
  }
  if (why != k.Problem) std::fprintf(stderr, "kalvex: cannot save the tape %s: %s\n", k.Path.c_str(), why.c_str());
  k.Problem = why;
  return false;
}
