// The constant tables: every key row complete, the exact message, label and annunciator texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "keypad/key_session.h"
#include "keypad/key_table.h"
#include "keypad/key_tokens.h"
#include "calculator/messages.h"
#include "calculator/text.h"

namespace {

std::vector<std::string> KeyNames() {
  std::vector<std::string> names;
  const std::string list = KeyNameList();
  for (size_t at = 0, space; at <= list.size(); at = space + 1) {
    space = std::min(list.find(' ', at), list.size());
    names.push_back(list.substr(at, space - at));
  }
  return names;
}

// Every key has a touch action, and for every state a rule that covers it, of its own or the
// digits', with states it may set. A lift runs the rule's states: where a rule only changes
// the prefix (no operation), lifting the key in that state leaves exactly the state the rule
// names (or the one set before it, or the one it keeps), whatever the lookup found.
TEST(KeyTable, EveryKeyHasATouchActionAndARulePerState) {
  const std::vector<std::string> names = KeyNames();
  ASSERT_EQ(names.size(), static_cast<size_t>(kKeyCount));
  auto valid = [](int32_t state) { return state >= 0 && state < kPrefixStateCount; };
  int prefixOnly = 0;
  for (int k = 0; k < kKeyCount; ++k) {
    for (int32_t p = 0; p < kPrefixStateCount; ++p) {
      const KeyRule& rule = RuleFor(k, p);
      EXPECT_TRUE(rule.Key == k || (rule.Key == DigitKeys && IsDigitKey(k))) << k << " in " << p;
      EXPECT_TRUE(Contains(rule.In, p)) << k << " in " << p;
      EXPECT_TRUE(rule.Before == PrefixKept || valid(rule.Before)) << k << " in " << p;
      EXPECT_TRUE(rule.After == ByOperation || valid(rule.After)) << k << " in " << p;
      if (rule.Do != nullptr || k == KeyOFF) continue;
      ++prefixOnly;
      KeySession session;
      session.State().Mode.PrefixState = p;
      std::vector<KeyToken> tokens;
      std::string error;
      ASSERT_TRUE(ParseTokens(names[k], tokens, error)) << error;
      session.Run(tokens[0]);
      const int32_t expected = rule.After != ByOperation ? rule.After : rule.Before == PrefixKept ? p : rule.Before;
      EXPECT_EQ(session.State().Mode.PrefixState, expected) << names[k] << " in " << p;
    }
    EXPECT_NE(KeyTable[k].DownAction, nullptr) << k;
    EXPECT_LE(KeyTable[k].KeyText.size(), 5u) << k;
  }
  EXPECT_GT(prefixOnly, 100);  // the prefix keys and the keys a prefix cancels
  // A state outside the table reads as none; a key outside the keypad has no rule.
  for (int k = 0; k < kKeyCount; ++k) EXPECT_EQ(&RuleFor(k, 99), &RuleFor(k, PrefixNone)) << k;
  EXPECT_EQ(RuleFor(-1, PrefixNone).Key, -1);
  EXPECT_EQ(RuleFor(kKeyCount, PrefixNone).Key, -1);
  const std::pair<int, const char*> texts[] = {
      {Key0, "0"}, {Key1, "1"},     {Key2, "2"},     {Key3, "3"},        {Key4, "4"},
      {Key5, "5"}, {Key6, "6"},     {Key7, "7"},     {Key8, "8"},        {Key9, "9"},
      {Key00, "00"}, {Key000, "000"}, {KeyPoint, "."}, {KeyEquals, "="}, {KeyPlus, "+"},
      {KeyMinus, "\u2212"}, {KeyMultiply, "\u00D7"}, {KeyDivide, "\u00F7"},
      {KeyToM, ")"}, {KeyRM, "("},
  };
  for (const auto& [key, text] : texts) EXPECT_EQ(ToUtf8(KeyTable[key].KeyText), text) << key;
}

// The names kalvex-keys reads: the ASCII names in keypad order, in any case, and the
// printed symbols.
TEST(KeyTable, KeyNamesInAnyCaseAndThePrintedSymbols) {
  const std::vector<std::string> names = KeyNames();
  ASSERT_EQ(names.size(), static_cast<size_t>(kKeyCount));
  for (int k = 0; k < kKeyCount; ++k) {
    std::string lower = names[k];
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(KeyIndexFromName(names[k]), k) << names[k];
    EXPECT_EQ(KeyIndexFromName(lower), k) << lower;
  }
  const std::pair<const char*, int> symbols[] = {
      {"Σ+", KeySigmaPlus}, {"σ+", KeySigmaPlus}, {"→M", KeyToM}, {"→m", KeyToM},
      {"←", KeyBackspace},  {"÷", KeyDivide},      {"×", KeyMultiply}, {"−", KeyMinus},
      {"+/−", KeySign},     {"Pmt", KeyPMT},            {"i/yr", KeyIYr},
  };
  for (const auto& [name, key] : symbols) EXPECT_EQ(KeyIndexFromName(name), key) << name;
  for (const char* unknown : {"", "PMTX", "PM", "0000", "→", "SHIFT ", "up"}) EXPECT_EQ(KeyIndexFromName(unknown), -1) << unknown;
}

TEST(KeyTable, AnnunciatorTextsOfThePrefixStates) {
  const char* expected[kPrefixStateCount][2] = {
      {"", ""},      {"SHIFT", ""}, {"", "STO"},     {"", "RCL"},          {"", ""},
      {"", "DISP"},  {"", ""},      {"", ""},        {"SHIFT", "RCL"},     {"", ""},
      {"SHIFT", ""}, {"", "RCL CF"}, {"", "STO CF"}, {"SHIFT", "STO"},     {"", ""},
      {"", "STO +"}, {"", "STO \u2212"}, {"", "STO \u00D7"}, {"", "STO \u00F7"}, {"", "STATS"},
  };
  for (int p = 0; p < kPrefixStateCount; ++p) {
    EXPECT_EQ(ToUtf8(AnnunciatorTexts(p).ShiftText), expected[p][0]) << p;
    EXPECT_EQ(ToUtf8(AnnunciatorTexts(p).PrefixText), expected[p][1]) << p;
  }
  EXPECT_TRUE(AnnunciatorTexts(99).ShiftText.empty());
  EXPECT_TRUE(AnnunciatorTexts(-1).PrefixText.empty());
}

TEST(Messages, TextsAreExactAndShort) {
  EXPECT_EQ(ToUtf8(MessageTextOf(MsgZeroDivZero)), "error: 0\u00F70");
  EXPECT_EQ(ToUtf8(MessageTextOf(MsgDivideByZero)), "error: \u00F70");
  EXPECT_EQ(ToUtf8(MessageTextOf(MsgInputsDivideByZero)), "inputs caused \u00F70");
  EXPECT_EQ(ToUtf8(MessageTextOf(MsgCalculating)), "calculating...");
  EXPECT_EQ(ToUtf8(MessageTextOf(MsgPeriodicRate)), "periodic int. <= -100%");
  EXPECT_EQ(ToUtf8(MessageTextOf(MsgTooManyFlows)), "#cashflows > 20");
  std::set<std::u16string_view> distinct;
  for (int c = 1; c < kMessageCount; ++c) {
    const std::u16string_view text = MessageTextOf(static_cast<MessageCode>(c));
    EXPECT_FALSE(text.empty()) << c;
    EXPECT_LE(text.size(), 29u) << c;
    distinct.insert(text);
  }
  EXPECT_EQ(distinct.size(), static_cast<size_t>(kMessageCount - 1));
  EXPECT_TRUE(MessageTextOf(static_cast<MessageCode>(kMessageCount)).empty());
}

TEST(Messages, RegisterLabels) {
  EXPECT_EQ(ToUtf8(RegisterLabel(LabelSigmaX)), "\u03C3x");
  EXPECT_EQ(ToUtf8(RegisterLabel(LabelSigmaY)), "\u03C3y");
  EXPECT_EQ(ToUtf8(RegisterLabel(LabelYears)), "\u00D7p/yr");
  EXPECT_EQ(ToUtf8(RegisterLabel(LabelIrr)), "irr/yr");
  EXPECT_EQ(ToUtf8(RegisterLabel(LabelBal)), "bal");
  for (int i = 0; i < kLabelCount; ++i) {
    EXPECT_FALSE(RegisterLabel(i).empty()) << i;
    EXPECT_LE(RegisterLabel(i).size(), 7u) << i;
  }
}

}  // namespace
