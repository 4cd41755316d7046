// The headless key driver behind kalvex-keys: parses key tokens and runs them against a
// calculator exactly as the window would, then reports the display.
#include "tools/key_driver.h"

#include <cctype>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <utility>

#include "engine/key_table.h"
#include "engine/number_entry.h"
#include "engine/resets.h"
#include "engine/text.h"
#include "engine/worker.h"
#include "app/skin_library.h"
#include "app/state_file.h"
#include "ui/calculator_view.h"

namespace {

struct KeyName {
  const char* Name;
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

// A token as a message shows it: quoted, control characters written as \xNN, so the
// message stays on one line whatever was typed.
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out + "'";
}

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
  error = "unknown token " + Quote(word);
  return false;
}

bool ParseScreen(const std::string& text, int& w, int& h) {
  unsigned a = 0;
  unsigned b = 0;
  char x = 0;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%u%c%u%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) {
    return false;
  }
  if (a == 0 || b == 0 || a > 100000 || b > 100000) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

int KeyIndexFromName(const std::string& name) {
  std::string upper = Upper(name);
  for (const KeyName& k : kKeyNames) {
    if (upper == k.Name || name == k.Name) return k.Key;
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

bool ParseCommandLine(const std::vector<std::string>& args, DriverOptions& options,
                      std::vector<KeyToken>& tokens, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + Quote(a) + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (a == "--trace") {
      options.Trace = true;
    } else if (a == "--screen") {
      std::string v;
      if (!value(v)) return false;
      if (!ParseScreen(v, options.ScreenWidth, options.ScreenHeight)) {
        error = "bad screen size " + Quote(v) + " (expected WxH, for example 480x640)";
        return false;
      }
    } else if (a == "--state") {
      if (!value(options.StateFile)) return false;
    } else if (a == "--screenshot") {
      if (!value(options.Screenshot)) return false;
    } else if (a.size() > 2 && a.rfind("--", 0) == 0) {
      error = "unknown option " + Quote(a);
      return false;
    } else if (!ParseTokens(a, tokens, error)) {
      return false;
    }
  }
  return true;
}

// What the driver keeps of the outside world: the pending timer and the closed flag.
struct KeyDriver::Outside {
  bool TimerRunning = false;
  bool Closed = false;
  std::string StatePath;
  CalcState* State = nullptr;
};

namespace {

KeyDriver::Outside& OutsideOf(void* context) { return *static_cast<KeyDriver::Outside*>(context); }

}  // namespace

KeyDriver::KeyDriver(const DriverOptions& options) : options_(options), outside_(new Outside) {}

KeyDriver::~KeyDriver() {
  state_.InterruptRequested.store(1);
  WaitForWorker(state_);
  if (view_) DisconnectHost(*view_, state_);
}

bool KeyDriver::Start(std::string& error) {
  // The skins the application would use: a user's own, an installed set, or this build's.
  ScreenInfo screen;
  std::string skinRoot;
  if (DetectScreenType(screen, options_.ScreenWidth, options_.ScreenHeight)) {
    skinRoot = FindSkinRoot(SkinLibraryName(screen.ScreenType));
  }
  if (skinRoot.empty()) skinRoot = BuiltSkinRoot();
  view_ = CreateCalculatorView(options_.ScreenWidth, options_.ScreenHeight, skinRoot, error);
  if (!view_) return false;
  Host& host = state_.host;
  host.Context = outside_.get();
  host.StartMessageTimer = [](void* c) { OutsideOf(c).TimerRunning = true; };
  host.StopMessageTimer = [](void* c) { OutsideOf(c).TimerRunning = false; };
  host.CloseApplication = [](void* c) { OutsideOf(c).Closed = true; };
  outside_->State = &state_;
  outside_->StatePath = options_.StateFile;
  if (!options_.StateFile.empty()) {
    host.SaveState = [](void* c) { return SaveState(*OutsideOf(c).State, OutsideOf(c).StatePath); };
  }
  // Start as the application does: the state first, then the window's first layout.
  ResetTransientState(state_);
  if (options_.StateFile.empty()) {
    ResetStoredState(state_);
    PrepareAfterLoad(state_);
  } else {
    RestoreStateAtStart(state_, options_.StateFile);
  }
  ConnectHost(*view_, state_);
  RebuildLayout(*view_);
  ClearCalculation(state_);
  PaintWindow(*view_);
  return true;
}

void KeyDriver::Touch(int key) { TouchKeyIndex(*view_, key); }

void KeyDriver::Lift() { HandleLift(*view_); }

void KeyDriver::Draw() {
  std::lock_guard<std::mutex> lock(state_.Lock);
  DrawDisplay(*view_);
}

bool KeyDriver::Run(const KeyToken& token) {
  if (outside_->Closed) return false;
  switch (token.What) {
    case KeyToken::Tap:
    case KeyToken::NoWaitTap:
      Touch(token.Key);
      Lift();
      break;
    case KeyToken::Down:
      Touch(token.Key);
      break;
    case KeyToken::Up:
      Lift();
      break;
    case KeyToken::Tick:
      if (outside_->TimerRunning) TimedMessageExpired(state_);
      Draw();
      break;
  }
  if (token.What != KeyToken::NoWaitTap && state_.Worker.joinable()) {
    WaitForWorker(state_);
    Draw();  // what the worker posted, as its redraw request would show it
  }
  return !outside_->Closed;
}

bool KeyDriver::Finish(std::string& error) {
  // Like closing the window: a running search is stopped and posts before the save.
  state_.InterruptRequested.store(1);
  WaitForWorker(state_);
  Draw();
  if (!options_.StateFile.empty()) SaveStateAtClose(state_, options_.StateFile);
  if (!options_.Screenshot.empty() && !SavePicture(*view_, options_.Screenshot)) {
    error = "cannot write the screenshot " + Quote(options_.Screenshot);
    return false;
  }
  return true;
}

DriverReport KeyDriver::Report() {
  std::lock_guard<std::mutex> lock(state_.Lock);
  DriverReport r;
  r.Line = ToUtf8(state_.MessageText);
  // Built in a local string and moved in: GCC 12 at -O3 misreads assigning a literal to
  // the member and stops the release build with a false -Werror=restrict.
  std::string lit(1, '[');
  bool first = true;
  for (const LitAnnunciator& a : LitAnnunciators(state_)) {
    if (!first) lit += ",";
    lit += ToUtf8(a.Text);
    first = false;
  }
  lit += "]";
  r.Annunciators = std::move(lit);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "x=%.17g", state_.XValue);
  r.Value = buffer;
  return r;
}

DriverReport RunKeys(const std::string& keys, const DriverOptions& options) {
  std::vector<KeyToken> tokens;
  std::string error;
  if (!ParseTokens(keys, tokens, error)) return {"<" + error + ">", "", ""};
  KeyDriver driver(options);
  if (!driver.Start(error)) return {"<" + error + ">", "", ""};
  for (const KeyToken& t : tokens) {
    if (!driver.Run(t)) break;
  }
  driver.Finish(error);
  return driver.Report();
}
