// Reading a pasted number into the keys that type it.
#include "ui/pasted_number.h"

#include <array>

#include "calculator/text.h"
#include "keypad/key_table.h"

namespace {

constexpr std::array<int, 10> kDigitKeys = {Key0, Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9};

// Code points of the text; invalid bytes become U+FFFD, so they are refused by name.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t code = more ? c & (0x3F >> more) : c;
    size_t j = i + 1;
    for (int k = 0; k < more && j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80; ++k, ++j) {
      code = (code << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    if ((c & 0xC0) == 0x80 || j - i != static_cast<size_t>(more) + 1) code = 0xFFFD;
    out.push_back(code);
    i = j;
  }
  return out;
}

std::string Encode(char32_t c) {
  std::string out;
  AppendUtf8(out, c);
  return out;
}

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

PastedNumber Refuse(std::string why) { return {.Keys = {}, .Refusal = "paste: " + std::move(why)}; }

std::string Named(char32_t c) {
  if (c < 0x20 || c == 0x7F || c == 0xFFFD) return "a stray character";
  return "'" + Encode(c) + "' in it";
}

void TrimBlanks(std::u32string& t) {
  while (!t.empty() && IsBlank(t.front())) t.erase(t.begin());
  while (!t.empty() && IsBlank(t.back())) t.pop_back();
}

}  // namespace

PastedNumber ReadPastedNumber(std::string_view text, bool radixComma) {
  // Refused unread: no number worth keying is that long, and keying a megabyte would hold
  // the window for seconds.
  if (text.size() > kPasteLimit) return Refuse("over 4096 characters");
  std::u32string t = Decode(text);
  // Blanks around and one final line break come with many copies.
  TrimBlanks(t);
  if (!t.empty() && t.back() == U'\n') t.pop_back();
  if (!t.empty() && t.back() == U'\r') t.pop_back();
  TrimBlanks(t);
  if (t.empty()) return Refuse("nothing to paste");
  for (char32_t c : t) {
    if (c == U'\n' || c == U'\r') return Refuse("more than one line");
  }

  // Sign, currency and percent around the figures, in whatever order people write them:
  // -$1,200  $-1,200  1.200,00 €  12%.
  bool negative = false;
  bool currency = false;
  bool percent = false;
  for (bool changed = true; changed && !t.empty();) {
    changed = false;
    if (IsMinus(t.front()) || t.front() == U'+') {
      if (negative || (t.front() == U'+' && currency)) return Refuse("two signs");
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
  if (t.empty()) return Refuse("no digits");

  // The exponent, if any, is plain: e or E, a sign, digits.
  std::u32string exponent;
  bool exponentNegative = false;
  const size_t e = t.find_first_of(U"eE");
  if (e != std::u32string::npos) {
    std::u32string x = t.substr(e + 1);
    t.erase(e);
    if (!x.empty() && (IsMinus(x.front()) || x.front() == U'+')) {
      exponentNegative = IsMinus(x.front());
      x.erase(x.begin());
    }
    if (x.empty()) return Refuse("no exponent digits");
    for (char32_t c : x) {
      if (!IsDigit(c)) return Refuse(Named(c));
    }
    exponent = x;
  }

  // The mantissa: digits, one radix mark, and grouping marks between threes.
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
      if (plain != 0 && plain != c) return Refuse("digits grouped oddly");
      plain = c;
    } else {
      return Refuse(Named(c));
    }
  }
  // Which mark is the radix: the later of two kinds; a kind seen twice groups; one mark
  // with three digits after it could be either, and the calculator's setting decides.
  char32_t radix = 0;
  char32_t grouping = plain;
  if (commas > 0 && points > 0) {
    radix = t.find_last_of(U",.") == t.rfind(U',') ? U',' : U'.';
    if (plain != 0) return Refuse("digits grouped oddly");
    grouping = radix == U',' ? U'.' : U',';
  } else if (commas + points == 1) {
    const char32_t mark = commas ? U',' : U'.';
    const size_t at = t.find(mark);
    const size_t after = t.size() - at - 1;
    const bool couldGroup = plain == 0 && after == 3 && at >= 1 && at <= 3;
    radix = couldGroup ? (radixComma ? U',' : U'.') : mark;
    if (radix != mark) grouping = mark;
  } else if (commas + points > 1) {
    if (commas > 1 && points > 1) return Refuse("two radix points");
    if (plain != 0) return Refuse("digits grouped oddly");
    grouping = commas ? U',' : U'.';
  }
  const size_t radixAt = radix ? t.find(radix) : std::u32string::npos;
  if (radix && t.find(radix, radixAt + 1) != std::u32string::npos) return Refuse("two radix points");
  std::u32string whole = t.substr(0, radixAt);
  const std::u32string fraction = radixAt == std::u32string::npos ? std::u32string() : t.substr(radixAt + 1);
  for (char32_t c : fraction) {
    if (!IsDigit(c)) return Refuse("digits grouped oddly");
  }
  if (grouping) {
    // Groups of three after a first group of one to three digits.
    size_t group = 0;
    bool first = true;
    for (size_t i = 0; i <= whole.size(); ++i) {
      if (i == whole.size() || whole[i] == grouping) {
        if ((first && (group < 1 || group > 3)) || (!first && group != 3)) return Refuse("digits grouped oddly");
        first = false;
        group = 0;
      } else if (IsDigit(whole[i])) {
        ++group;
      } else {
        return Refuse("digits grouped oddly");
      }
    }
    std::u32string digits;
    for (char32_t c : whole) {
      if (IsDigit(c)) digits.push_back(c);
    }
    whole = digits;
  }
  if (whole.empty() && fraction.empty()) return Refuse("no digits");

  PastedNumber out;
  for (char32_t c : whole) out.Keys.push_back({kDigitKeys[c - U'0'], false});
  if (radix && radixAt != std::u32string::npos) {
    out.Keys.push_back({KeyPoint, false});
    for (char32_t c : fraction) out.Keys.push_back({kDigitKeys[c - U'0'], false});
  }
  // The sign is keyed after the first digits, as +/- needs a number to act on.
  if (negative) out.Keys.push_back({KeySign, false});
  if (e != std::u32string::npos) {
    out.Keys.push_back({KeySign, true});  // E
    if (exponentNegative) out.Keys.push_back({KeyMinus, false});
    for (char32_t c : exponent) out.Keys.push_back({kDigitKeys[c - U'0'], false});
  }
  return out;
}
