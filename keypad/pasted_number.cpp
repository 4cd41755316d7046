// Reading a pasted number into the keys that type it.
#include "keypad/pasted_number.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "calculator/text.h"
#include "keypad/key_table.h"
#include "text/utf8.h"

namespace {

constexpr std::array<int, 10> kDigitKeys = {Key0, Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9};

// Why a text is refused, or nothing while it may still be a number.
using Refusal = std::optional<std::string>;

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x2009 || c == 0x202F; }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsMinus(char32_t c) { return c == U'-' || c == 0x2212; }
// Spaces and apostrophes only ever group digits; "," and "." may be either.
bool IsPlainGrouping(char32_t c) { return c == U' ' || c == 0xA0 || c == 0x2009 || c == 0x202F || c == U'\'' || c == 0x2019; }

bool IsCurrency(char32_t c) {
  switch (c) {
    case U'$': case 0xA2: case 0xA3: case 0xA5: case 0x20AC: case 0x20B9: case 0x20A9: case 0x20BD:
    case 0x20BA: case 0x20AA: case 0x20AB: case 0x20B1: case 0x0E3F: case 0x20B4: case 0x20A6: case 0x20A3:
      return true;
    default:
      return false;
  }
}

std::string Named(char32_t c) {
  // A tab between figures is what a spreadsheet puts between two cells of a row.
  if (c == U'\t') return "more than one cell";
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return "a stray character";
  std::string out = "'";
  AppendUtf8(out, c);
  return out + "' in it";
}

void TrimBlanks(std::u32string& t) {
  while (!t.empty() && IsBlank(t.front())) t.erase(t.begin());
  while (!t.empty() && IsBlank(t.back())) t.pop_back();
}

// Blanks around and one final line break come with many copies; a second line does not.
Refusal TrimLine(std::u32string& t) {
  TrimBlanks(t);
  if (!t.empty() && t.back() == U'\n') t.pop_back();
  if (!t.empty() && t.back() == U'\r') t.pop_back();
  TrimBlanks(t);
  if (t.empty()) return "nothing to paste";
  for (char32_t c : t) {
    if (c == U'\n' || c == U'\r') return "more than one line";
  }
  return std::nullopt;
}

// Sign, currency and percent around the figures, in whatever order people write them:
// -$1,200  $-1,200  1.200,00 €  12%.
Refusal StripAffixes(std::u32string& t, bool& negative) {
  bool currency = false;
  bool percent = false;
  for (bool changed = true; changed && !t.empty();) {
    changed = false;
    if (IsMinus(t.front()) || t.front() == U'+') {
      if (negative || (t.front() == U'+' && currency)) return "two signs";
      negative = IsMinus(t.front());
      t.erase(t.begin());
      changed = true;
    } else if (IsCurrency(t.front()) && !currency) {
      currency = true;
      t.erase(t.begin());
      changed = true;
    }
    if (!t.empty() && t.back() == U'%' && !percent) {
      percent = true;
      t.pop_back();
      changed = true;
    } else if (!t.empty() && IsCurrency(t.back()) && !currency) {
      currency = true;
      t.pop_back();
      changed = true;
    }
    TrimBlanks(t);
  }
  if (t.empty()) return "no digits";
  return std::nullopt;
}

struct Exponent {
  bool Given = false;
  bool Negative = false;
  std::u32string Digits;
};

// The exponent, if any, is plain: e or E, a sign, digits.
Refusal SplitExponent(std::u32string& t, Exponent& exponent) {
  const size_t e = t.find_first_of(U"eE");
  if (e == std::u32string::npos) return std::nullopt;
  std::u32string x = t.substr(e + 1);
  t.erase(e);
  exponent.Given = true;
  if (!x.empty() && (IsMinus(x.front()) || x.front() == U'+')) {
    exponent.Negative = IsMinus(x.front());
    x.erase(x.begin());
  }
  if (x.empty()) return "no exponent digits";
  for (char32_t c : x) {
    if (!IsDigit(c)) return Named(c);
  }
  exponent.Digits = std::move(x);
  return std::nullopt;
}

struct Mantissa {
  std::u32string Whole;     // digits before the radix, grouping removed
  std::u32string Fraction;  // digits after it
  bool HasRadix = false;
};

// Groups of three after a first group of one to three digits.
bool GroupedWell(const std::u32string& whole, char32_t grouping) {
  size_t group = 0;
  bool first = true;
  for (size_t i = 0; i <= whole.size(); ++i) {
    if (i == whole.size() || whole[i] == grouping) {
      if ((first && (group < 1 || group > 3)) || (!first && group != 3)) return false;
      first = false;
      group = 0;
    } else if (IsDigit(whole[i])) {
      ++group;
    } else {
      return false;
    }
  }
  return true;
}

// Digits, one radix mark, and grouping marks between threes. Which mark is the radix: the
// later of two kinds; a kind seen twice groups; one mark with three digits after it could
// be either, and the calculator's setting decides.
Refusal ReadMantissa(const std::u32string& t, bool radixComma, Mantissa& m) {
  size_t commas = 0;
  size_t points = 0;
  char32_t plain = 0;  // the space or apostrophe kind that groups, if any
  for (char32_t c : t) {
    if (IsDigit(c)) continue;
    if (c == U',') {
      ++commas;
    } else if (c == U'.') {
      ++points;
    } else if (IsPlainGrouping(c)) {
      if (plain != 0 && plain != c) return "digits grouped oddly";
      plain = c;
    } else {
      return Named(c);
    }
  }
  const char32_t ownRadix = radixComma ? U',' : U'.';
  char32_t radix = 0;
  char32_t grouping = plain;
  if (commas > 0 && points > 0) {
    radix = t.find_last_of(U",.") == t.rfind(U',') ? U',' : U'.';
    if (plain != 0) return "digits grouped oddly";
    grouping = radix == U',' ? U'.' : U',';
  } else if (commas + points == 1) {
    const char32_t mark = commas ? U',' : U'.';
    const size_t at = t.find(mark);
    const size_t after = t.size() - at - 1;
    const bool couldGroup = plain == 0 && after == 3 && at >= 1 && at <= 3;
    radix = couldGroup ? ownRadix : mark;
    if (radix != mark) grouping = mark;
  } else if (commas + points > 1) {
    if (commas > 1 && points > 1) return "two radix points";
    if (plain != 0) return "digits grouped oddly";
    grouping = commas ? U',' : U'.';
    // The calculator's own radix mark seen twice, where it cannot be grouping, is what it
    // looks like: two radix points (12.5. or 1.2.3 with "." as radix).
    if (grouping == ownRadix && !GroupedWell(t, grouping)) return "two radix points";
  }
  const size_t radixAt = radix ? t.find(radix) : std::u32string::npos;
  if (radix && t.find(radix, radixAt + 1) != std::u32string::npos) return "two radix points";
  std::u32string whole = t.substr(0, radixAt);
  if (radixAt != std::u32string::npos) {
    m.HasRadix = true;
    m.Fraction = t.substr(radixAt + 1);
  }
  for (char32_t c : m.Fraction) {
    if (!IsDigit(c)) return "digits grouped oddly";
  }
  if (grouping) {
    if (!GroupedWell(whole, grouping)) return "digits grouped oddly";
    std::u32string digits;
    for (char32_t c : whole) {
      if (IsDigit(c)) digits.push_back(c);
    }
    whole = std::move(digits);
  }
  if (whole.empty() && m.Fraction.empty()) return "no digits";
  m.Whole = std::move(whole);
  return std::nullopt;
}

// The entry keeps a number of up to kNumberTextLimit characters and refuses keys past them,
// as it would refuse them from the keyboard. A longer pasted number is typed in a shorter
// form of the same value: its first 30 significant digits (the twelve that count, and
// enough more that the rounding of the twelfth cannot change), then E and the power of ten,
// which beyond 99,999 either way already means the largest value or 0.
void CompactLongNumber(Mantissa& m, Exponent& exponent) {
  constexpr size_t kRoom = 300;  // well inside the entry's limit, with the sign and the E
  constexpr size_t kKept = 30;
  constexpr long kLargestPower = 99999;
  if (m.Whole.size() + m.Fraction.size() + exponent.Digits.size() + 3 <= kRoom) return;
  const std::u32string digits = m.Whole + m.Fraction;
  const size_t first = digits.find_first_not_of(U'0');
  if (first == std::u32string::npos) {
    m = {.Whole = U"0", .Fraction = {}, .HasRadix = false};
    exponent = {};
    return;
  }
  long power = 0;  // of the first digit kept
  for (char32_t c : exponent.Digits) power = std::min(power * 10 + static_cast<long>(c - U'0'), 10 * kLargestPower);
  if (exponent.Negative) power = -power;
  power += static_cast<long>(m.Whole.size()) - static_cast<long>(first) - 1;
  power = std::clamp(power, -kLargestPower, kLargestPower);
  m.Whole = digits.substr(first, 1);
  m.Fraction = digits.substr(first + 1, kKept - 1);
  m.HasRadix = !m.Fraction.empty();
  const std::string text = std::to_string(power < 0 ? -power : power);
  exponent = {.Given = true, .Negative = power < 0, .Digits = std::u32string(text.begin(), text.end())};
}

std::vector<KeyChord> KeysFor(const Mantissa& m, bool negative, const Exponent& exponent) {
  std::vector<KeyChord> keys;
  for (char32_t c : m.Whole) keys.push_back({kDigitKeys[c - U'0'], false});
  if (m.HasRadix) {
    keys.push_back({KeyPoint, false});
    for (char32_t c : m.Fraction) keys.push_back({kDigitKeys[c - U'0'], false});
  }
  // The sign is keyed after the first digits, as +/- needs a number to act on.
  if (negative) keys.push_back({KeySign, false});
  if (exponent.Given) {
    keys.push_back({KeySign, true});  // E
    if (exponent.Negative) keys.push_back({KeyMinus, false});
    for (char32_t c : exponent.Digits) keys.push_back({kDigitKeys[c - U'0'], false});
  }
  return keys;
}

PastedNumber Refused(std::string why) { return {.Keys = {}, .Refusal = "paste: " + std::move(why)}; }

}  // namespace

PastedNumber ReadPastedNumber(std::string_view text, bool radixComma) {
  // Refused unread: no number worth keying is that long, and keying a megabyte would hold
  // the window for seconds.
  if (text.size() > kPasteLimit) return {.Keys = {}, .Refusal = ToUtf8(kPasteTooLong)};
  // Bytes that are no UTF-8, or a NUL, come from a file or a picture, not from text.
  std::optional<std::u32string> decoded = DecodeUtf8(text);
  if (!decoded || decoded->find(U'\0') != std::u32string::npos) return {.Keys = {}, .Refusal = ToUtf8(kPasteNotText)};
  std::u32string t = std::move(*decoded);
  bool negative = false;
  Exponent exponent;
  Mantissa mantissa;
  Refusal why = TrimLine(t);
  if (!why) why = StripAffixes(t, negative);
  if (!why) why = SplitExponent(t, exponent);
  if (!why) why = ReadMantissa(t, radixComma, mantissa);
  if (why) return Refused(std::move(*why));
  CompactLongNumber(mantissa, exponent);
  return {.Keys = KeysFor(mantissa, negative, exponent), .Refusal = {}};
}
