// The keyboard and the clipboard through the key session every front end runs on: typed
// keys act exactly as taps, copied values read back, pasted numbers are keyed and anything
// else is refused with its reason. No picture, no fonts: the core alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>

#include "calculator/text.h"
#include "keypad/key_session.h"
#include "keypad/key_table.h"
#include "keypad/keyboard_map.h"

namespace {

struct Keyboard {
  KeySession Session;
  // Characters typed one after another, each a key down and a key up.
  void Type(const std::u32string& text) {
    for (char32_t c : text) {
      std::optional<KeyChord> chord = ChordForCharacter(c);
      ASSERT_TRUE(chord) << static_cast<int>(c);
      Session.Type(*chord);
    }
  }
  void Press(NamedKey key) { Session.Type(*ChordForNamedKey(key)); }
  bool Paste(std::string_view text) { return Session.Paste(text); }
  std::string Line() { return Session.Report().Line; }
  std::string Annunciators() { return Session.Report().Annunciators; }
};

TEST(Keyboard, TypedKeysActAsTaps) {
  const struct {
    std::u32string Typed;
    const char* Line;
  } cases[] = {
      {U"2+3*4=", "20.00"},
      {U"2+(3*4)=", "14.00"},
      {U"2^10=", "1,024.00"},
      {U"200+10%=", "220.00"},
      {U"1234,5", "1,234.5"},
      {U"5_", "−5"},
      {U"1000v", "pv=1,000.00"},
      {U"360n6i100000v0fp", "pmt=−599.55"},
      {U"100m", "mem=100.00"},
      {U"7q", "700"},
      {U"7w", "7,000"},
      {U"3s4st4", "2.00"},
      {U"12x3=", "36.00"},  // x is ×, never OFF
      {U"12X3=", "36.00"},
  };
  for (const auto& c : cases) {
    Keyboard k;
    k.Type(c.Typed);
    EXPECT_EQ(k.Line(), c.Line);
  }
}

TEST(Keyboard, NamedKeys) {
  Keyboard k;
  k.Type(U"12");
  k.Press(NamedKey::Backspace);
  EXPECT_EQ(k.Line(), "1");
  k.Type(U"+2");
  k.Press(NamedKey::Enter);
  EXPECT_EQ(k.Line(), "3.00");
  k.Press(NamedKey::Space);
  k.Type(U"/");
  EXPECT_EQ(k.Line(), "0.33");  // SHIFT ÷ is 1/x
  k.Press(NamedKey::Escape);
  EXPECT_EQ(k.Line(), "0.00");
  k.Type(U"3");
  k.Press(NamedKey::Tab);
  EXPECT_EQ(k.Annunciators(), "[INPUT]");
  k.Type(U"4");
  k.Press(NamedKey::F9);
  EXPECT_EQ(k.Line(), "−4");
}

// A shifted key typed while SHIFT is pending must not cancel it with a second SHIFT.
TEST(Keyboard, ShiftedCharacterKeepsAPendingShift) {
  Keyboard k;
  k.Type(U"2");
  k.Press(NamedKey::Space);
  k.Type(U"^");
  EXPECT_EQ(k.Annunciators(), "[]");
  k.Type(U"3=");
  EXPECT_EQ(k.Line(), "8.00");
}

TEST(Clipboard, CopiedValuesReadBackExactly) {
  const char* keys[] = {"2 / 3 =", "1 SHIFT +/- 300 +/- =", "0.1 =", "123456789012 =", "4 SHIFT +/- - 12 =",
                        "1234.5", "CLR"};
  for (const char* k : keys) {
    KeySession session;
    std::string error;
    std::vector<KeyToken> tokens;
    ASSERT_TRUE(ParseTokens(k, tokens, error));
    for (const KeyToken& t : tokens) session.Run(t);
    const std::string text = ClipboardText(session.State());
    const double value = session.State().Mode.EntryStatus == EntryKeying ? 1234.5 : session.State().XValue;
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << k << " copied as " << text;
    EXPECT_EQ(text.find_first_of(",\u2212 "), std::string::npos) << text;
  }
  KeySession session;
  std::string error;
  std::vector<KeyToken> tokens;
  ParseTokens("1 SHIFT +/- 300 +/- =", tokens, error);
  for (const KeyToken& t : tokens) session.Run(t);
  EXPECT_EQ(ClipboardText(session.State()), "-1E+300");
}

TEST(Clipboard, PastedNumbersAreKeyed) {
  const struct {
    const char* Pasted;
    const char* Line;
  } cases[] = {
      {"1234.5", "1,234.5"},
      {"-42", "−42"},
      {" 7\n", "7"},
      {"1.5e3", "1.5E3"},
      {"-2E-5", "−2E−5"},
      {"\u22123", "−3"},
  };
  for (const auto& c : cases) {
    Keyboard k;
    EXPECT_TRUE(k.Paste(c.Pasted)) << c.Pasted;
    EXPECT_EQ(k.Line(), c.Line) << c.Pasted;
  }
  Keyboard k;
  ASSERT_TRUE(k.Paste("2"));
  k.Type(U"+");
  ASSERT_TRUE(k.Paste("3"));
  k.Press(NamedKey::Enter);
  EXPECT_EQ(k.Line(), "5.00");
}

// Long pasted numbers are read by their value, as keyed ones are; a text longer than the
// paste limit is refused before any of it is read.
TEST(Clipboard, LongPastedNumbersKeepTheirValue) {
  const struct {
    std::string Pasted;
    const char* Line;
  } cases[] = {
      {std::string(1000, '1'), "1.00E300"},
      {"0." + std::string(500, '0') + "1", "5.00"},
      {"1E" + std::string(1000, '9'), "1.00E300"},
      {"1E-" + std::string(1000, '9'), "5.00"},
      {std::string(4096, '7'), "1.00E300"},
  };
  for (const auto& c : cases) {
    Keyboard k;
    k.Type(U"5+");
    EXPECT_TRUE(k.Paste(c.Pasted)) << c.Pasted.size();
    k.Press(NamedKey::Enter);
    EXPECT_EQ(k.Line(), c.Line) << c.Pasted.size();
  }
  Keyboard k;
  k.Type(U"9+8");
  EXPECT_FALSE(k.Paste(std::string(1 << 20, '1')));
  EXPECT_EQ(k.Line(), "paste: over 4096 characters");
  k.Press(NamedKey::Backspace);
  EXPECT_EQ(k.Line(), "9.00+8.00");
}

// What people copy: the calculator's own display format in either radix setting, other
// conventions where they cannot be misread, currency, percent, blanks. The setting decides
// a text that reads both ways.
TEST(Clipboard, PastedFormsPeopleCopy) {
  const struct {
    const char* Pasted;
    bool RadixComma;
    const char* Line;
  } cases[] = {
      {"1,234.56", false, "1,234.56"},
      {"1.234,56", false, "1,234.56"},
      {"1234,56", false, "1,234.56"},
      {"1,234", false, "1,234"},
      {"1,234", true, "1,234"},  // shown in comma radix: one point two three four
      {"1234,56", true, "1.234,56"},
      {"1.234.567,5", true, "1.234.567,5"},
      {"1 234 567.5", false, "1,234,567.5"},
      {"1'234.5", false, "1,234.5"},
      {"$1200", false, "1,200"},
      {"-$1,200.50", false, "−1,200.50"},
      {"1.200,00 \u20AC", false, "1,200.00"},
      {"\u00A3 5", false, "5"},
      {"12%", false, "12"},
      {" 7.5 %\r\n", false, "7.5"},
      {"2.5E-3", false, "2.5E−3"},
  };
  for (const auto& c : cases) {
    Keyboard k;
    if (c.RadixComma) {  // SHIFT . turns the radix
      k.Press(NamedKey::Space);
      k.Type(U".");
    }
    ASSERT_EQ(k.Session.State().Mode.RadixComma, c.RadixComma ? 1 : 0);
    EXPECT_TRUE(k.Paste(c.Pasted)) << c.Pasted;
    EXPECT_EQ(k.Line(), c.Line) << c.Pasted;
  }
}

// Anything else is refused with what was wrong, and the calculation stays as it was.
TEST(Clipboard, AnythingButANumberIsRefusedWithTheReason) {
  const struct {
    std::string_view Pasted;
    const char* Said;
  } cases[] = {
      {"", "paste: nothing to paste"},
      {"  \n", "paste: nothing to paste"},
      {"abc", "paste: 'a' in it"},
      // The calculator's radix mark twice where it cannot be grouping is two radix points;
      // the other mark twice is grouping done wrong.
      {"1.2.3", "paste: two radix points"},
      {"12.5.", "paste: two radix points"},
      {".5.", "paste: two radix points"},
      {"1,23,456", "paste: digits grouped oddly"},
      {"12,5,", "paste: digits grouped oddly"},
      {"12 34", "paste: digits grouped oddly"},
      {"1,234.5.6", "paste: two radix points"},
      {"1e", "paste: no exponent digits"},
      {"--1", "paste: two signs"},
      {"0x10", "paste: 'x' in it"},
      {"inf", "paste: 'i' in it"},
      {"1e5x", "paste: 'x' in it"},
      {"$", "paste: no digits"},
      {"1\n2", "paste: more than one line"},
      {"12\x01", "paste: a stray character"},
      {"12\xC2\x85", "paste: a stray character"},  // a C1 control
      // Two cells of a spreadsheet's row.
      {"12\t34", "paste: more than one cell"},
      // Bytes that are no UTF-8 are no text, however they look: C0 B1 is an overlong "1".
      {"\xC0\xB1", "paste: not text"},
      {"\xC0\xB1\xC0\xB2", "paste: not text"},
      {"1\xE0\x80\xB2", "paste: not text"},
      {"\xED\xA0\x80", "paste: not text"},  // a surrogate
      {"7\xFF", "paste: not text"},
      {std::string_view("12\0" "34", 5), "paste: not text"},  // a NUL: a file, not a copy
  };
  for (const auto& c : cases) {
    Keyboard k;
    k.Type(U"9+8");
    EXPECT_FALSE(k.Paste(c.Pasted)) << c.Pasted;
    EXPECT_EQ(k.Line(), c.Said) << c.Pasted;
    k.Press(NamedKey::Backspace);  // ends the message: the calculation is as it was
    EXPECT_EQ(k.Line(), "9.00+8.00") << c.Pasted;
    k.Press(NamedKey::Enter);
    EXPECT_EQ(k.Line(), "17.00") << c.Pasted;
  }
}

}  // namespace
