// Parsing of key tokens.
#include "keypad/key_tokens.h"

#include <cctype>
#include <sstream>
#include <string_view>

#include "calculator/text.h"
#include "keypad/key_table.h"

namespace {

struct KeyName {
  std::string_view Name;
  int Key;
};

// ASCII names in keypad order, then the printed symbols.
constexpr KeyName kKeyNames[] = {
    {"N", KeyN},        {"I/YR", KeyIYr},     {"PV", KeyPV},         {"PMT", KeyPMT},
    {"FV", KeyFV},      {"K", KeyK},          {"INPUT", KeyInput},   {"MU", KeyMU},
    {"CST", KeyCST},    {"PRC", KeyPRC},      {"MAR", KeyMAR},       {"S+", KeySigmaPlus},
    {"%", KeyPercent},  {"RCL", KeyRCL},      {"CFJ", KeyCFj},       {">M", KeyToM},
    {"RM", KeyRM},      {"M+", KeyMPlus},     {"+/-", KeySign},      {"BS", KeyBackspace},
    {"7", Key7},        {"8", Key8},          {"9", Key9},           {"/", KeyDivide},
    {"SHIFT", KeyShift}, {"STATS", KeyStats}, {"4", Key4},           {"5", Key5},
    {"6", Key6},        {"*", KeyMultiply},   {"CLR", KeyCLR},       {"000", Key000},
    {"1", Key1},        {"2", Key2},          {"3", Key3},           {"-", KeyMinus},
    {"OFF", KeyOFF},    {"00", Key00},        {"0", Key0},           {".", KeyPoint},
    {"=", KeyEquals},   {"+", KeyPlus},
    {"\u03A3+", KeySigmaPlus}, {"\u03C3+", KeySigmaPlus}, {"\u2192M", KeyToM},
    {"\u2192m", KeyToM},       {"\u2190", KeyBackspace},  {"\u00F7", KeyDivide},
    {"\u00D7", KeyMultiply},   {"\u2212", KeyMinus},      {"+/\u2212", KeySign},
};
constexpr int kAsciiNames = kKeyCount;

std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A run of digits with at most one point, other than the keys "00" and "000".
bool IsNumberToken(const std::string& t) {
  if (t.empty() || t == "00" || t == "000" || t.size() == 1) return false;
  int points = 0;
  for (char c : t) {
    if (c == '.') {
      ++points;
    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return points <= 1;
}

bool ParseOne(const std::string& word, std::vector<KeyToken>& tokens, std::string& error) {
  std::string upper = Upper(word);
  if (upper == "UP") {
    tokens.push_back({KeyToken::Up, -1, word});
    return true;
  }
  if (upper == "TICK") {
    tokens.push_back({KeyToken::Tick, -1, word});
    return true;
  }
  if (upper == "UNDO" || upper == "REDO") {
    tokens.push_back({upper == "UNDO" ? KeyToken::Undo : KeyToken::Redo, -1, word});
    return true;
  }
  KeyToken::Kind kind = KeyToken::Tap;
  std::string name = word;
  if (upper.rfind("DOWN:", 0) == 0) {
    kind = KeyToken::Down;
    name = word.substr(5);
  } else if (upper.rfind("NOWAIT:", 0) == 0) {
    kind = KeyToken::NoWaitTap;
    name = word.substr(7);
  }
  int key = KeyIndexFromName(name);
  if (key >= 0) {
    tokens.push_back({kind, key, word});
    return true;
  }
  if (kind == KeyToken::Tap && IsNumberToken(name)) {
    for (char c : name) tokens.push_back({KeyToken::Tap, KeyIndexFromName(std::string(1, c)), std::string(1, c)});
    return true;
  }
  error = "unknown token " + QuotedForMessage(word);
  return false;
}

}  // namespace

int KeyIndexFromName(const std::string& name) {
  // Compared in place, without an upper-case copy: a command line of thousands of tokens
  // looks each one up here.
  auto sameIgnoringCase = [&name](std::string_view key) {
    if (key.size() != name.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
      if (std::toupper(static_cast<unsigned char>(name[i])) != static_cast<unsigned char>(key[i])) return false;
    }
    return true;
  };
  for (const KeyName& k : kKeyNames) {
    if (sameIgnoringCase(k.Name) || name == k.Name) return k.Key;
  }
  return -1;
}

bool ParseTokens(const std::string& argument, std::vector<KeyToken>& tokens, std::string& error) {
  std::istringstream words(argument);
  std::string word;
  while (words >> word) {
    if (!ParseOne(word, tokens, error)) return false;
  }
  return true;
}

std::string KeyNameList() {
  std::string list;
  for (int i = 0; i < kAsciiNames; ++i) list += (i ? " " : "") + std::string(kKeyNames[i].Name);
  return list;
}
