// build/kalvex's command line: the screens it accepts and what it turns away.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

struct CommandCase {
  std::vector<std::string> Args;
  StartAction Action;
  int Width, Height;  // the screen chosen, for Run
};

TEST(CommandLine, ScreensHelpVersionAndBadArguments) {
  const CommandCase cases[] = {
      {{}, StartAction::Run, 480, 640},
      {{"--screen", "240x320"}, StartAction::Run, 240, 320},
      {{"--screen", "320x240"}, StartAction::Run, 320, 240},
      {{"--screen", "240x240"}, StartAction::Run, 240, 240},
      {{"--screen=640x480"}, StartAction::Run, 640, 480},
      {{"--screen", "480X480"}, StartAction::Run, 480, 480},
      {{"--help"}, StartAction::ShowUsage, 0, 0},
      {{"--version"}, StartAction::ShowVersion, 0, 0},
      {{"--screen", "100x100"}, StartAction::BadScreen, 0, 0},
      {{"--screen", "480x641"}, StartAction::BadScreen, 0, 0},
      {{"--screen", "480x640x2"}, StartAction::BadScreen, 0, 0},
      {{"--screen", "-480x640"}, StartAction::BadScreen, 0, 0},
      {{"--screen"}, StartAction::BadArgument, 0, 0},
      {{"--bogus"}, StartAction::BadArgument, 0, 0},
      {{"calculate"}, StartAction::BadArgument, 0, 0},
  };
  for (const CommandCase& c : cases) {
    std::string joined;
    for (const std::string& a : c.Args) joined += a + " ";
    AppOptions options;
    std::string error;
    const StartAction action = ParseAppCommandLine(c.Args, options, error);
    EXPECT_EQ(action, c.Action) << joined;
    if (action == StartAction::Run) {
      EXPECT_EQ(options.ScreenWidth, c.Width) << joined;
      EXPECT_EQ(options.ScreenHeight, c.Height) << joined;
    }
    if (action == StartAction::BadArgument || action == StartAction::BadScreen) {
      EXPECT_FALSE(error.empty()) << joined;
      EXPECT_EQ(error.find('\n'), std::string::npos) << joined;
    }
  }
}

}  // namespace
