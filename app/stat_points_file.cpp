// The statistics points beside the state file: their text, and reading it back without
// trusting it.
#include "app/stat_points_file.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// Writes a StatPointList as text, one line per entry after a header and a count of dropped
// entries, and reads it back. Numbers go through to_chars and from_chars in hexadecimal, which do
// not depend on the locale. The decoder takes lines in order through one small lambda, gathers the
// points in a vector and calls Assign only when the whole text has passed, so a failure leaves the
// list alone.
constexpr std::string_view kHeader = "statistics points";
constexpr std::string_view kDropped = "older entries\t";
constexpr std::string_view kAdd = "\u03A3+";
// The minus is U+2212, not the ASCII hyphen, so a line keyed with a plain "-" matches neither key.
constexpr std::string_view kRemove = "\u03A3\u2212";

void AppendHex(std::string& out, double v) {
  char buffer[64];
  // The shortest exact form is written, without 0x: 10 becomes 1.4p+3. A double needs far fewer
  // than 64 characters, so the error code is not looked at.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::hex);
  out.append(buffer, r.ptr);
}

bool ReadHex(std::string_view text, double& v) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::hex);
  // The number must fill the whole text. from_chars also accepts "inf" and "nan", which isfinite
  // turns away.
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(v);
}

}  // namespace

std::string EncodeStatPoints(const StatPointList& points) {
  std::string text;
  text.reserve(32 + points.Size() * 48);
  text += kHeader;
  text += '\n';
  text += kDropped;
  text += std::to_string(points.Dropped());
  text += '\n';
  for (size_t i = 0; i < points.Size(); ++i) {
    const StatPoint& p = points[i];
    text += p.Removal ? kRemove : kAdd;
    text += '\t';
    AppendHex(text, p.X);
    if (p.Pair) {
      text += '\t';
      AppendHex(text, p.Y);
    }
    text += '\n';
  }
  return text;
}

bool DecodeStatPoints(const std::string& text, StatPointList& points, std::string* why) {
  if (text.size() > kStatPointsFileLimit) {
    if (why) *why = "larger than the points can be";
    return false;
  }
  const std::string_view all(text);
  size_t at = 0;
  std::string_view line;
  auto next = [&]() {
    const size_t end = all.find('\n', at);
    if (end == std::string_view::npos) return false;
    line = all.substr(at, end - at);
    at = end + 1;
    return true;
  };
  if (!next() || line != kHeader) {
    if (why) *why = "no header";
    return false;
  }
  uint64_t dropped = 0;
  if (!next() || line.substr(0, kDropped.size()) != kDropped) {
    if (why) *why = "no count of older entries";
    return false;
  }
  {
    const std::string_view count = line.substr(kDropped.size());
    // An unsigned from_chars refuses a sign, an empty text and a value past 64 bits.
    const auto r = std::from_chars(count.data(), count.data() + count.size(), dropped);
    if (r.ec != std::errc() || r.ptr != count.data() + count.size()) {
      if (why) *why = "no count of older entries";
      return false;
    }
  }
  std::vector<StatPoint> read;
  size_t number = 2;
  while (at < all.size()) {
    ++number;
    if (!next()) {
      if (why) *why = "line " + std::to_string(number) + " has no end";
      return false;
    }
    // Tested before the push, so exactly kStatPointLimit entries still pass.
    if (read.size() >= kStatPointLimit) {
      if (why) *why = "more entries than are kept";
      return false;
    }
    StatPoint p;
    const size_t tab = line.find('\t');
    const std::string_view key = line.substr(0, tab);
    if (tab == std::string_view::npos || (key != kAdd && key != kRemove)) {
      if (why) *why = "line " + std::to_string(number) + " is no point";
      return false;
    }
    p.Removal = key == kRemove;
    const std::string_view rest = line.substr(tab + 1);
    const size_t second = rest.find('\t');
    p.Pair = second != std::string_view::npos;
    // Without a second tab, substr takes all of `rest` as x. A third tab would land in the text
    // for y and fail there, since ReadHex must use up everything.
    if (!ReadHex(rest.substr(0, second), p.X) || (p.Pair && !ReadHex(rest.substr(second + 1), p.Y))) {
      if (why) *why = "line " + std::to_string(number) + " holds no number";
      return false;
    }
    read.push_back(p);
  }
  points.Assign(read, dropped);
  return true;
}
