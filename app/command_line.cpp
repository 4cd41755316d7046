// Reads build/kalvex's command line; the screen sizes allowed are those of the layout tables.
#include "app/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/zoom.h"
#include "ui/keyboard.h"
#include "ui/screen_layout.h"

namespace {

bool ParseScreenSize(const std::string& text, int& width, int& height) {
  unsigned w = 0;
  unsigned h = 0;
  char x = 0;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%u%c%u%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (w == 0 || h == 0 || w > 100000 || h > 100000) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

StartAction ParseAppCommandLine(const std::vector<std::string>& args, AppOptions& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") return StartAction::ShowUsage;
    if (a == "--version") return StartAction::ShowVersion;
    if (a == "--report-startup") {
      options.ReportStartup = true;
      continue;
    }
    if (a == "--screen" || a.rfind("--screen=", 0) == 0) {
      std::string value;
      if (a == "--screen") {
        if (i + 1 >= args.size()) {
          error = "option --screen needs a value such as 480x640";
          return StartAction::BadArgument;
        }
        value = args[++i];
      } else {
        value = a.substr(9);
      }
      ScreenInfo probe;
      if (!ParseScreenSize(value, options.ScreenWidth, options.ScreenHeight) ||
          !DetectScreenType(probe, options.ScreenWidth, options.ScreenHeight)) {
        error = "unsupported screen '" + value + "' (use 240x320, 320x240, 240x240, 480x640, 640x480 or 480x480)";
        return StartAction::BadScreen;
      }
      continue;
    }
    if (a == "--zoom" || a.rfind("--zoom=", 0) == 0) {
      std::string value;
      if (a == "--zoom") {
        if (i + 1 >= args.size()) {
          error = "option --zoom needs a value such as 1.5";
          return StartAction::BadArgument;
        }
        value = args[++i];
      } else {
        value = a.substr(7);
      }
      char* end = nullptr;
      const double zoom = std::strtod(value.c_str(), &end);
      if (value.empty() || end == nullptr || *end != '\0' || !ValidZoom(zoom)) {
        error = "bad zoom '" + value + "' (use 1, 1.5, 2, 2.5, 3, 3.5 or 4)";
        return StartAction::BadArgument;
      }
      options.Zoom = zoom;
      continue;
    }
    error = a.rfind("-", 0) == 0 ? "unknown option '" + a + "' (try --help)"
                                 : "unexpected argument '" + a + "' (try --help)";
    return StartAction::BadArgument;
  }
  return StartAction::Run;
}

std::string UsageText() {
  std::string keys = "\nKeyboard:\n";
  for (size_t i = 0; i < KeyboardTableSize; ++i) {
    std::string row = std::string("  ") + KeyboardTable[i].Keys;
    row.resize(std::max<size_t>(row.size() + 2, 34), ' ');
    keys += row + KeyboardTable[i].Action + "\n";
  }
  return "Usage: kalvex [--screen WxH] [--zoom F]\n"
         "Kalvex SE, a keypad financial calculator.\n"
         "\n"
         "  --screen WxH  the device screen the calculator fills: 240x320, 320x240, 240x240,\n"
         "                480x640 (default), 640x480 or 480x480\n"
         "  --zoom F      show the calculator F times larger: 1 to 4 in half steps\n"
         "  --report-startup  print the time to the first painted frame and its phases, then close\n"
         "  --help        this text\n"
         "  --version     the version\n"
         "\n"
         "Click the keys with the mouse. F1 opens the help page; Ctrl+R turns a rectangular\n"
         "screen between portrait and landscape; Ctrl+plus, Ctrl+minus and Ctrl+0 zoom.\n"
         "The calculator keeps its state in\n"
         "$XDG_STATE_HOME/kalvex-se/kalv200se.\n" +
         keys;
}

std::string VersionText() { return std::string("kalvex (Kalvex SE) ") + KALVEX_VERSION + "\n"; }
