// Reads build/kalvex's command line; the screen sizes allowed are those of the layout tables.
#include "app/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "calculator/text.h"
#include "layout/screen_layout.h"
#include "keypad/keyboard_map.h"

namespace {

// Turns the argument list into an action and a filled AppOptions, and builds the texts for help
// and version. ParseAppCommandLine walks the arguments from left to right and stops at the first
// one that asks for help or the version or that it cannot accept, so later ones are not looked at.
// Options read before that stop stay set for the caller. UsageText joins fixed text with rows made
// from KeyboardTable, so the key list follows that table.
constexpr const char* kHint = " (try 'kalvex --help')";

}  // namespace

// why may be null, so it is tested before a message is written. A repeated option overwrites the
// earlier value: --zoom 2 --zoom 3 gives 3. An empty list changes nothing and returns Run.
StartAction ParseAppCommandLine(const std::vector<std::string>& args, AppOptions& options, std::string* why) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") return StartAction::ShowUsage;
    if (a == "--version") return StartAction::ShowVersion;
    if (a == "--report-startup") {
      options.ReportStartup = true;
      continue;
    }
    // rfind with position 0 can match only at the start, which makes it a prefix test for the
    // spelling with an equals sign.
    if (a == "--screen" || a.rfind("--screen=", 0) == 0) {
      std::string value;
      if (a == "--screen") {
        if (i + 1 >= args.size()) {
          if (why) *why = std::string("option --screen needs a value such as 480x640") + kHint;
          return StartAction::BadArgument;
        }
        // Stepping i takes the value out of the walk; otherwise the loop would meet 480x640 again
        // as an unexpected argument. A value that begins with a dash is taken too.
        value = args[++i];
      } else {
        value = a.substr(9);
      }
      ScreenInfo probe;
      // The parsed size goes straight into options, so after BadScreen they may hold the refused
      // one. probe is thrown away: just the yes or no counts here.
      if (!ParseScreenSize(value, options.ScreenWidth, options.ScreenHeight) ||
          !DetectScreenType(probe, options.ScreenWidth, options.ScreenHeight)) {
        if (why) *why = "unsupported screen '" + PrintableText(value) +
                "' (use 240x320, 320x240, 240x240, 480x640, 640x480 or 480x480)";
        return StartAction::BadScreen;
      }
      continue;
    }
    if (a == "--zoom" || a.rfind("--zoom=", 0) == 0) {
      std::string value;
      if (a == "--zoom") {
        if (i + 1 >= args.size()) {
          if (why) *why = std::string("option --zoom needs a value such as 1.5") + kHint;
          return StartAction::BadArgument;
        }
        value = args[++i];
      } else {
        value = a.substr(7);
      }
      char* end = nullptr;
      const double zoom = std::strtod(value.c_str(), &end);
      // strtod stops at the first character it cannot use, so 1.5x leaves end at the x and is
      // refused. An empty value leaves end at the terminator and would look complete, hence its
      // own test.
      if (value.empty() || end == nullptr || *end != '\0' || !ValidZoom(zoom)) {
        if (why) *why = "bad zoom '" + PrintableText(value) + "' (use 1, 1.5, 2, 2.5, 3, 3.5 or 4)";
        return StartAction::BadArgument;
      }
      options.Zoom = zoom;
      // Zoom starts at 1.0, so this flag is what tells --zoom 1 from no option.
      options.ZoomGiven = true;
      continue;
    }
    // "-" alone is an argument, not an option, as other programs read it.
    const bool option = a.size() > 1 && a[0] == '-';
    if (why) *why = (option ? "unknown option '" : "unexpected argument '") + PrintableText(a) + "'" + kHint;
    return StartAction::BadArgument;
  }
  return StartAction::Run;
}

std::string UsageText() {
  std::string keys;
  for (size_t i = 0; i < KeyboardTableSize; ++i) {
    std::string row = std::string("  ") + KeyboardTable[i].Keys;
    // Pads to column 34, where the fixed key lines below start their descriptions, with at least
    // two spaces: a row of 12 characters grows to 34, one of 35 to 37.
    row.resize(std::max<size_t>(row.size() + 2, 34), ' ');
    keys += row + KeyboardTable[i].Action + "\n";
  }
  return "Usage: kalvex [--screen WxH] [--zoom F]\n"
         "       kalvex --help | --version\n"
         "Kalvex SE, a keypad financial calculator.\n"
         "\n"
         "Options:\n"
         "  --screen WxH      the device screen the calculator fills: 240x320, 320x240,\n"
         "                    240x240, 480x640 (default), 640x480 or 480x480\n"
         "  --zoom F          show the calculator F times larger: 1 to 4 in half steps\n"
         "  --report-startup  print the time to the first painted frame and its phases, then close\n"
         "  -h, --help        print this text and exit\n"
         "  --version         print the version and exit\n"
         "\n"
         "Click the keys with the mouse, or type them:\n" +
         keys +
         "  Ctrl+R                          portrait <-> landscape\n"
         "  Ctrl+plus  Ctrl+minus  Ctrl+0   zoom in, out, back to 1x\n"
         "  F1                              the help page, in the desktop's browser\n"
         "\n"
         "The panel beside the calculator (the tape, the amortization schedule, the cash flows,\n"
         "the registers); the calculator keeps every key above:\n"
         "  F2                              open or close the panel (or click the tab under the display)\n"
         "  PgUp PgDn Home End              scroll it (the mouse wheel too)\n"
         "  Up Down                         scroll it; on the cash-flow page, choose a flow\n"
         "  Ctrl+Shift+C                    copy the page shown as tab-separated text\n"
         "  Ctrl+S                          save the page shown as a CSV file, named in the\n"
         "                                  panel (Enter saves, Esc cancels)\n"
         "  Ctrl+Shift+V                    on the cash-flow page: append a pasted column as flows\n"
         "  Ctrl+Shift+Delete               clear the tape (Ctrl+Z right after brings it back)\n"
         "\n"
         "The calculator keeps its state in $XDG_STATE_HOME/kalvex-se/kalv200se\n"
         "(normally ~/.local/state/kalvex-se/) and its tape beside it in tape.tsv.\n"
         "It opens an X11 window; with SDL_VIDEODRIVER=wayland it runs natively on a\n"
         "Wayland desktop.\n"
         "\n"
         "Exit status:\n"
         "  0    the calculator was closed (OFF or the window's close button)\n"
         "  1    it could not start: no display, a library it needs is missing (the message\n"
         "       names it), or a skin library is missing\n"
         "  2    a bad command-line argument or an unsupported screen\n"
         "  16   the window could not be created\n"
         "  255  another calculator is already running; it was brought to the front\n";
}

std::string VersionText() { return std::string("kalvex (Kalvex SE) ") + KALVEX_VERSION + "\n"; }
