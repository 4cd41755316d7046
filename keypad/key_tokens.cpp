// Parsing of key tokens.
#include "keypad/key_tokens.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "calculator/text.h"
#include "keypad/key_table.h"

namespace {

// Turns a line of text into the key tokens a session runs. ParseTokens cuts the line at white
// space and hands each word to ParseOne, which tries the paste prefixes first, then the bare
// commands, then a key name with or without its DOWN: or NOWAIT: prefix, and last a number to be
// split into taps. Key names are looked up through KeyIndexFromName, which reads a sorted
// upper-case copy of the table below. The first word that fits none of these ends the parse with a
// message.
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
// The first 42 rows hold one ASCII name per key and KeyNameList prints just those, so a further
// spelling belongs after them.
constexpr int kAsciiNames = kKeyCount;

// Works byte by byte. In the C locale the bytes of a UTF-8 symbol stay as they are, which is why
// Σ+ and σ+ each have a row. The cast matters because toupper is undefined for negative values.
std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A run of digits with at most one point, other than the keys "00" and "000".
bool IsNumberToken(const std::string& t) {
  // One character is left to the key lookup, which knows each digit and the point by name.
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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text of a paste token: its escapes read, any bytes at all (so that bytes that are no
// UTF-8 can be pasted too).
bool Unescape(std::string_view text, std::string& out) {
  // Output is appended as it is read, so after a false return it may hold the part before the bad
  // escape.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      // A real space would end the word before it got here, so pasted text spells it \s.
      case 's': out.push_back(' '); break;
      case '\\': out.push_back('\\'); break;
      case 'x': {
        // Exactly two hex digits are needed: \x41 gives 4 × 16 + 1 = 65, the letter A. A missing
        // digit reads as -1 and fails.
        const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

bool ParseOne(const std::string& word, std::vector<KeyToken>& tokens, std::string& error) {
  std::string upper = Upper(word);
  for (const auto& [prefix, kind] : {std::pair{std::string_view("PASTE:"), KeyToken::Paste},
                                     std::pair{std::string_view("PASTEFLOWS:"), KeyToken::PasteFlows},
                                     std::pair{std::string_view("PASTEPOINTS:"), KeyToken::PastePoints}}) {
    // The prefix is matched in upper case, but the text is cut from the word as typed, so pasted
    // letters keep their case. The colon keeps PASTE: from matching PASTEFLOWS:.
    if (upper.rfind(prefix, 0) != 0) continue;
    KeyToken token(kind, -1, word);
    if (!Unescape(std::string_view(word).substr(prefix.size()), token.Pasted)) {
      error = "bad escape in " + QuotedForMessage(word) + " (\\n \\r \\t \\s \\\\ \\xHH)";
      return false;
    }
    tokens.push_back(std::move(token));
    return true;
  }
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
  // Looked up before the number test, so 00 and 000 stay single keys.
  int key = KeyIndexFromName(name);
  if (key >= 0) {
    tokens.push_back({kind, key, word});
    return true;
  }
  // A prefixed number such as DOWN:12 is refused, since a prefix takes one key. Plain 12.5 becomes
  // four taps, and 1000 becomes 1, 0, 0, 0 without the 000 key.
  if (kind == KeyToken::Tap && IsNumberToken(name)) {
    for (char c : name) tokens.push_back({KeyToken::Tap, KeyIndexFromName(std::string(1, c)), std::string(1, c)});
    return true;
  }
  error = "unknown token " + QuotedForMessage(word);
  return false;
}

}  // namespace

int KeyIndexFromName(const std::string& name) {
  // Names match in upper case (the arrow names' lower-case spellings are the same keys), so
  // the table is kept once in upper case and sorted: a command line of thousands of tokens
  // looks each one up by halving instead of trying all fifty names.
  static const std::vector<std::pair<std::string, int>> kByName = [] {
    std::vector<std::pair<std::string, int>> names;
    for (const KeyName& k : kKeyNames) names.emplace_back(Upper(std::string(k.Name)), k.Key);
    // Both →M spellings become equal entries here, harmless because they name the same key.
    std::sort(names.begin(), names.end());
    return names;
  }();
  const std::string upper = Upper(name);
  const auto it = std::lower_bound(kByName.begin(), kByName.end(), upper,
                                   [](const std::pair<std::string, int>& n, const std::string& u) { return n.first < u; });
  // The search stops at the first name not below the wanted one, which may be a different name, so
  // equality is checked.
  return it != kByName.end() && it->first == upper ? it->second : -1;
}

// Tokens are added to what the caller's list holds. On failure those of the earlier words remain
// in it; blank text succeeds and adds none.
bool ParseTokens(const std::string& argument, std::vector<KeyToken>& tokens, std::string& error) {
  // Words between white space, as a stream reads them in the C locale.
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  for (size_t at = 0; at < argument.size();) {
    if (space(argument[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < argument.size() && !space(argument[end])) ++end;
    if (!ParseOne(argument.substr(at, end - at), tokens, error)) return false;
    at = end;
  }
  return true;
}

std::string KeyNameList() {
  std::string list;
  for (int i = 0; i < kAsciiNames; ++i) list += (i ? " " : "") + std::string(kKeyNames[i].Name);
  return list;
}
