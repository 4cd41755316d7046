// Any bytes as the tape file beside the state file: no sanitizer report, and a text taken as
// a tape is one the program could have written: the tape it gives writes back and reads as
// the same lines, its table prints, and it holds no more lines than a tape keeps. A text
// refused leaves the tape empty and says why. The same bytes as the statistics points file:
// a list taken writes back as the same text, and a refusal leaves the list as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/stat_points_file.h"
#include "app/tape_file.h"
#include "desk/tables.h"

namespace {

// The same line, but that a value of -0 is written, and so read back, as 0 (a tape's values
// are finite: a file's "nan" or "inf" is refused).
bool SameLine(const TapeLine& a, const TapeLine& b) {
  return a.HasValue == b.HasValue && a.Label == b.Label && (!a.HasValue || a.Value == b.Value);
}

void CheckPoints(const std::string& text) {
  StatPointList points;
  points.Append({.X = 1, .Y = 0, .Removal = false, .Pair = false});
  const uint64_t before = points.Version();
  std::string why;
  if (!DecodeStatPoints(text, points, &why)) {
    if (points.Version() != before || points.Size() != 1 || why.empty()) std::abort();
    return;
  }
  if (points.Size() > kStatPointLimit) std::abort();
  const std::string written = EncodeStatPoints(points);
  StatPointList again;
  if (!DecodeStatPoints(written, again, &why) || EncodeStatPoints(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckPoints(text);
  TapeRecord tape;
  tape.Lines.push_back({.HasValue = true, .Value = 1.0, .Label = "="});  // what a refusal must clear
  std::string why;
  if (!DecodeTape(text, tape, &why)) {
    if (!tape.Lines.empty() || why.empty()) std::abort();
    return 0;
  }
  if (tape.Lines.size() > kTapeLimit) std::abort();
  const std::string written = EncodeTape(tape);
  TapeRecord again;
  if (!DecodeTape(written, again, &why) || again.Lines.size() != tape.Lines.size()) std::abort();
  for (size_t i = 0; i < tape.Lines.size(); ++i) {
    if (!SameLine(tape.Lines[i], again.Lines[i])) std::abort();
  }
  // Written once more it is the very same text: the form the program writes is one.
  if (EncodeTape(again) != written) std::abort();
  const Table table = TapeTable(tape);
  if (table.Rows.size() != tape.Lines.size() || ToCsv(table).empty()) std::abort();
  return 0;
}
