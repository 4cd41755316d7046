// build/kalvex's command line: the screens it accepts and what it turns away.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <regex>

#include "calculator/text.h"
#include "keypad/keyboard_map.h"

namespace {

// One row of the parser test: the arguments as handed to ParseAppCommandLine, with no program name
// in front, and the outcome expected of them. Width, Height and Zoom are compared only when the
// parser returns Run, so the zeros in the other rows are never checked.
struct CommandCase {
  std::vector<std::string> Args;
  StartAction Action;
  int Width, Height;  // the screen chosen, for Run
  double Zoom;        // the zoom chosen, for Run
  // Compared for every row, so a row that runs or shows help also requires the message to stay
  // empty.
  std::string Error;  // the whole one-line message, for the bad ones
};

TEST(CommandLine, ScreensHelpVersionAndBadArguments) {
  // The three endings shared by the expected messages. A bad zoom is a BadArgument yet ends with
  // the list of zooms, not with this hint.
  const std::string hint = " (try 'kalvex --help')";
  const std::string screens = " (use 240x320, 320x240, 240x240, 480x640, 640x480 or 480x480)";
  const std::string zooms = " (use 1, 1.5, 2, 2.5, 3, 3.5 or 4)";
  // The row without arguments fixes the defaults, 480x640 at zoom 1, which rows naming only one
  // option rely on for the rest. Values may follow a space or an equals sign, and help wins even
  // after a valid screen. The X in a size may be a capital, but option names are case-sensitive.
  const CommandCase cases[] = {
      {{}, StartAction::Run, 480, 640, 1.0, ""},
      {{"--screen", "240x320"}, StartAction::Run, 240, 320, 1.0, ""},
      {{"--screen", "320x240"}, StartAction::Run, 320, 240, 1.0, ""},
      {{"--screen", "240x240"}, StartAction::Run, 240, 240, 1.0, ""},
      {{"--screen=640x480"}, StartAction::Run, 640, 480, 1.0, ""},
      {{"--screen", "480X480"}, StartAction::Run, 480, 480, 1.0, ""},
      {{"--zoom", "2.5"}, StartAction::Run, 480, 640, 2.5, ""},
      {{"--zoom=4", "--screen", "240x320"}, StartAction::Run, 240, 320, 4.0, ""},
      {{"--report-startup"}, StartAction::Run, 480, 640, 1.0, ""},
      {{"--help"}, StartAction::ShowUsage, 0, 0, 0, ""},
      {{"-h"}, StartAction::ShowUsage, 0, 0, 0, ""},
      {{"--screen", "240x320", "--help"}, StartAction::ShowUsage, 0, 0, 0, ""},
      {{"--version"}, StartAction::ShowVersion, 0, 0, 0, ""},
      {{"--screen", "100x100"}, StartAction::BadScreen, 0, 0, 0, "unsupported screen '100x100'" + screens},
      {{"--screen", "480x641"}, StartAction::BadScreen, 0, 0, 0, "unsupported screen '480x641'" + screens},
      {{"--screen", "480x640x2"}, StartAction::BadScreen, 0, 0, 0, "unsupported screen '480x640x2'" + screens},
      {{"--screen", "-480x640"}, StartAction::BadScreen, 0, 0, 0, "unsupported screen '-480x640'" + screens},
      {{"--screen=\x1b[2J"}, StartAction::BadScreen, 0, 0, 0, "unsupported screen '\\x1B[2J'" + screens},
      {{"--screen"}, StartAction::BadArgument, 0, 0, 0, "option --screen needs a value such as 480x640" + hint},
      {{"--zoom"}, StartAction::BadArgument, 0, 0, 0, "option --zoom needs a value such as 1.5" + hint},
      {{"--zoom", "1.25"}, StartAction::BadArgument, 0, 0, 0, "bad zoom '1.25'" + zooms},
      {{"--zoom=2x"}, StartAction::BadArgument, 0, 0, 0, "bad zoom '2x'" + zooms},
      {{"--bogus"}, StartAction::BadArgument, 0, 0, 0, "unknown option '--bogus'" + hint},
      {{"-v"}, StartAction::BadArgument, 0, 0, 0, "unknown option '-v'" + hint},
      {{"--HELP"}, StartAction::BadArgument, 0, 0, 0, "unknown option '--HELP'" + hint},
      {{"--help=1"}, StartAction::BadArgument, 0, 0, 0, "unknown option '--help=1'" + hint},
      {{"--bo\ngus"}, StartAction::BadArgument, 0, 0, 0, "unknown option '--bo\\x0Agus'" + hint},
      {{"--\x1b]0;owned\x07"}, StartAction::BadArgument, 0, 0, 0, "unknown option '--\\x1B]0;owned\\x07'" + hint},
      {{"calculate"}, StartAction::BadArgument, 0, 0, 0, "unexpected argument 'calculate'" + hint},
      {{"-"}, StartAction::BadArgument, 0, 0, 0, "unexpected argument '-'" + hint},
      {{"--screen", "240x320", "extra"}, StartAction::BadArgument, 0, 0, 0, "unexpected argument 'extra'" + hint},
  };
  for (const CommandCase& c : cases) {
    std::string joined;
    for (const std::string& a : c.Args) joined += a + " ";
    // Fresh for each row, so that a default is seen as the parser leaves it and not as an earlier
    // row set it.
    AppOptions options;
    std::string error;
    const StartAction action = ParseAppCommandLine(c.Args, options, &error);
    EXPECT_EQ(action, c.Action) << joined;
    if (action == StartAction::Run) {
      EXPECT_EQ(options.ScreenWidth, c.Width) << joined;
      EXPECT_EQ(options.ScreenHeight, c.Height) << joined;
      // Exact comparison holds because 1, 2.5 and 4 have exact binary values.
      EXPECT_EQ(options.Zoom, c.Zoom) << joined;
    }
    EXPECT_EQ(error, c.Error) << joined;
  }
}

TEST(CommandLine, ArgumentsAreShownWithoutControlCharacters) {
  // A doubled backslash keeps typed text such as \x09 distinct from an escaped tab. C2 9B is valid
  // UTF-8 for U+009B, so it is shown as one code point, while malformed sequences are escaped byte
  // by byte. The literal is split before 31m because the hex escape would otherwise swallow those
  // digits, and the nul row gives its length because construction from a plain literal would stop
  // at the nul.
  const std::pair<std::string, std::string> cases[] = {
      {"plain --screen 480x640", "plain --screen 480x640"},
      {"tab\there", "tab\\x09here"},
      {"bell\a del\x7f", "bell\\x07 del\\x7F"},
      {"back\\slash", "back\\\\slash"},
      {"Σ+ ÷ ×", "Σ+ ÷ ×"},                      // UTF-8 is kept
      {"csi \xc2\x9b" "31m", "csi \\u009B31m"},  // a C1 control as UTF-8
      {"latin1 \xe9t\xe9", "latin1 \\xE9t\\xE9"},  // bytes that are not UTF-8
      {"cut \xe2\x88", "cut \\xE2\\x88"},
      {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
      {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
      {std::string("nul\0", 4) + "x", "nul\\x00x"},
  };
  for (const auto& [argument, shown] : cases) EXPECT_EQ(PrintableText(argument), shown) << shown;
}

TEST(CommandLine, HelpNamesEveryOptionKeyAndExitStatus) {
  const std::string usage = UsageText();
  for (const char* option : {"--screen WxH", "--zoom F", "--report-startup", "-h, --help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // The keyboard table itself drives this check, so a key added there must also appear in the
  // help, with the same wording for keys and action.
  for (size_t i = 0; i < KeyboardTableSize; ++i) {
    EXPECT_NE(usage.find(KeyboardTable[i].Keys), std::string::npos) << KeyboardTable[i].Keys;
    EXPECT_NE(usage.find(KeyboardTable[i].Action), std::string::npos) << KeyboardTable[i].Action;
  }
  // The space after Ctrl+S matters: without it, Ctrl+Shift+C would satisfy the search.
  for (const char* key : {"F2", "Ctrl+Shift+C", "Ctrl+S ", "Ctrl+Shift+V", "Ctrl+Shift+Delete", "tape.tsv"}) {
    EXPECT_NE(usage.find(key), std::string::npos) << key;
  }
  // The newline and the spaces tie each number to the start of a line and to its full length, so
  // 16 cannot pass for 1.
  for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  16 ", "\n  255 "}) {
    EXPECT_NE(usage.find(status), std::string::npos) << status;
  }
  // regex_match must cover the whole text, so the final newline is required and nothing may follow
  // it.
  EXPECT_TRUE(std::regex_match(VersionText(), std::regex("kalvex \\(Kalvex SE\\) [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << VersionText();
}

}  // namespace
