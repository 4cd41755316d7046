// The video drivers handed to SDL: only those whose display is there and whose libraries
// load, in the order asked; when none is left, a message naming what is missing.
#include "platform/video_drivers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

struct DriverCase {
  const char* Name;
  std::map<std::string, std::string> Variables;
  std::set<std::string> Missing;  // libraries that do not load
  const char* Drivers;            // what SDL is told
  const char* ProblemPart;        // with no driver left: a part of the message
  const char* MissingPart = "";   // what the drivers left out lack
};

TEST(VideoDrivers, OnlyDriversThatCanStartAreTried) {
  const std::string run = "/run/user/1000";
  const DriverCase cases[] = {
      {"X alone", {{"DISPLAY", ":0"}, {"XDG_RUNTIME_DIR", run + "/empty"}}, {}, "x11", ""},
      {"X and Wayland, in SDL's order",
       {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", run}}, {}, "x11,wayland", ""},
      {"Wayland's default socket", {{"XDG_RUNTIME_DIR", run}}, {}, "wayland", ""},
      {"Wayland by an absolute path", {{"WAYLAND_DISPLAY", "/tmp/w"}, {"XDG_RUNTIME_DIR", "/nowhere"}}, {}, "wayland", ""},
      {"no runtime folder: X and the console", {{"DISPLAY", ":0"}}, {}, "x11,KMSDRM", ""},
      // The crash this prevents: Wayland started without libxkbcommon.
      {"Wayland asked for, libxkbcommon missing",
       {{"SDL_VIDEODRIVER", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", run}},
       {"libxkbcommon.so.0"}, "", "Wayland needs libxkbcommon.so.0 (Debian package libxkbcommon0)"},
      {"no DISPLAY while a compositor runs, libxkbcommon missing",
       {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", run}}, {"libxkbcommon.so.0"}, "",
       "Wayland needs libxkbcommon.so.0"},
      {"X without Xlib falls to Wayland",
       {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", run}}, {"libX11.so.6"}, "wayland", ""},
      // Our SDL has no console driver: should it fail, the message still names Xext.
      {"X without Xext", {{"DISPLAY", ":0"}}, {"libXext.so.6"}, "KMSDRM", "", "X11 needs libXext.so.6"},
      {"X asked for without Xlib", {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":0"}}, {"libX11.so.6"}, "",
       "X11 needs libX11.so.6 (Debian package libx11-6), which cannot be loaded"},
      {"both missing something",
       {{"SDL_VIDEODRIVER", "x11,wayland"}, {"DISPLAY", ":0"}, {"XDG_RUNTIME_DIR", run}},
       {"libX11.so.6", "libwayland-client.so.0"}, "", "X11 needs libX11.so.6"},
      {"no display at all", {{"SDL_VIDEODRIVER", "x11"}}, {}, "", "no display to open the calculator window on"},
      // A Wayland library missing does not matter where Wayland is not there.
      {"X only, Wayland's libraries missing", {{"DISPLAY", ":1"}, {"XDG_RUNTIME_DIR", run + "/empty"}},
       {"libxkbcommon.so.0", "libwayland-client.so.0"}, "x11", ""},
      {"other drivers are SDL's to judge", {{"SDL_VIDEODRIVER", "offscreen,X11"}, {"DISPLAY", ":0"}}, {},
       "offscreen,X11", ""},
  };
  for (const DriverCase& c : cases) {
    std::set<std::string> loaded;
    const VideoEnvironment env{
        .Variable = [&c](const char* name) {
          const auto it = c.Variables.find(name);
          return it == c.Variables.end() ? std::string() : it->second;
        },
        .Exists = [&run](const std::string& path) { return path == run + "/wayland-0" || path == "/tmp/w"; },
        .CanLoad = [&c, &loaded](const char* library, const char*, std::string* why) {
          loaded.insert(library);
          *why = std::string(library) + ": file too short";
          return c.Missing.count(library) == 0;
        }};
    const VideoDriverChoice choice = ChooseVideoDrivers(env);
    EXPECT_EQ(choice.Drivers, c.Drivers) << c.Name;
    EXPECT_NE(choice.Problem.find(c.ProblemPart), std::string::npos) << c.Name << ": " << choice.Problem;
    EXPECT_EQ(choice.Problem.empty(), !choice.Drivers.empty()) << c.Name;
    EXPECT_NE(choice.Missing.find(c.MissingPart), std::string::npos) << c.Name << ": " << choice.Missing;
    // A driver without its display is not even loaded: a machine on X alone never loads
    // Wayland's libraries.
    if (c.Variables.count("WAYLAND_DISPLAY") == 0 && c.Variables.count("XDG_RUNTIME_DIR") == 0) {
      EXPECT_EQ(loaded.count("libwayland-client.so.0"), 0u) << c.Name;
    }
  }
}

}  // namespace
