// The options of build/kalvex: the device screen to stand in for, help and version.
#pragma once

#include <string>
#include <vector>

enum class StartAction {
  Run,          // open the calculator
  ShowUsage,    // --help
  ShowVersion,  // --version
  BadArgument,  // a one-line reason is in the error text; exit status 2
  BadScreen,    // --screen names a screen without skins: a bad argument the user is shown
};

struct AppOptions {
  int ScreenWidth = 480;   // the device screen (--screen WxH)
  int ScreenHeight = 640;
  double Zoom = 1.0;       // how much larger the window shows the picture (--zoom F)
  bool ZoomGiven = false;  // --zoom was given: it wins over the zoom remembered from last time
  bool ReportStartup = false;  // print the time to the first painted frame and its phases, then close
};

// Reads the arguments after the program name. A screen size must be one the calculator
// has skins for; anything else is a bad argument. The error is one line, with any part of
// the argument it shows made printable (PrintableText).
StartAction ParseAppCommandLine(const std::vector<std::string>& args, AppOptions& options, std::string* why);

// The text printed for --help and --version.
std::string UsageText();
std::string VersionText();
