// The video driver check: each driver's display and libraries, as SDL 2.26 will need them.
#include "platform/video_drivers.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/loaded_library.h"

namespace {

struct Needed {
  const char* Library;  // as SDL opens it
  const char* Package;  // the Debian package that holds it
};

struct DriverNeeds {
  const char* Name;   // SDL's name for it
  const char* Shown;  // ours
  std::vector<Needed> Libraries;
};

// The libraries our SDL build opens for each driver (scripts/build-sdl.sh), all of which
// it uses; libdecor, which only draws Wayland window frames, is left out: SDL runs without.
const DriverNeeds kDrivers[] = {
    {"x11", "X11", {{"libX11.so.6", "libx11-6"}, {"libXext.so.6", "libxext6"}}},
    {"wayland",
     "Wayland",
     {{"libwayland-client.so.0", "libwayland-client0"},
      {"libwayland-egl.so.1", "libwayland-egl1"},
      {"libwayland-cursor.so.0", "libwayland-cursor0"},
      {"libxkbcommon.so.0", "libxkbcommon0"}}},
};

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at <= list.size()) {
    const size_t comma = list.find(',', at);
    const std::string name = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    if (!name.empty()) names.push_back(name);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return names;
}

bool SameName(const std::string& a, const char* b) {
  if (a.size() != std::char_traits<char>::length(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

// Whether the driver's display is there: SDL's X11 driver needs DISPLAY; its Wayland
// driver connects to WAYLAND_SOCKET, or the socket WAYLAND_DISPLAY names (wayland-0 when
// unset) in the runtime folder.
bool DisplayThere(const DriverNeeds& driver, const VideoEnvironment& env) {
  if (std::string(driver.Name) == "x11") return !env.Variable("DISPLAY").empty();
  if (!env.Variable("WAYLAND_SOCKET").empty()) return true;
  std::string socket = env.Variable("WAYLAND_DISPLAY");
  if (socket.empty()) socket = "wayland-0";
  if (socket[0] != '/') {
    const std::string runtime = env.Variable("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    socket = runtime + "/" + socket;
  }
  return env.Exists(socket);
}

}  // namespace

VideoEnvironment RealVideoEnvironment() {
  return {.Variable = [](const char* name) {
            const char* value = std::getenv(name);
            return std::string(value != nullptr ? value : "");
          },
          .Exists = [](const std::string& path) {
            struct stat st;
            return ::stat(path.c_str(), &st) == 0;
          },
          .CanLoad = [](const char* library, const char* package, std::string* why) {
            return CanLoadLibrary(library, package, why);
          }};
}

VideoDriverChoice ChooseVideoDrivers(const VideoEnvironment& env) {
  std::string asked = env.Variable("SDL_VIDEODRIVER");
  if (asked.empty()) {
    // Wayland cannot be reached without a runtime folder; probing it would only print noise.
    asked = env.Variable("XDG_RUNTIME_DIR").empty() ? "x11,KMSDRM" : "x11,wayland";
  }
  VideoDriverChoice choice;
  std::string& missing = choice.Missing;
  bool anyDisplay = false;
  for (const std::string& name : Split(asked)) {
    const DriverNeeds* driver = nullptr;
    for (const DriverNeeds& d : kDrivers) {
      if (SameName(name, d.Name)) driver = &d;
    }
    bool usable = true;
    if (driver != nullptr) {
      usable = DisplayThere(*driver, env);
      anyDisplay = anyDisplay || usable;
      for (const Needed& library : driver->Libraries) {
        std::string why;
        if (!usable || env.CanLoad(library.Library, library.Package, &why)) continue;
        usable = false;
        missing += std::string(missing.empty() ? "" : "; ") + driver->Shown + " needs " + library.Library +
                   " (Debian package " + library.Package + "), which cannot be loaded";
      }
    }
    if (usable) choice.Drivers += (choice.Drivers.empty() ? "" : ",") + name;
  }
  if (choice.Drivers.empty()) {
    choice.Problem = !missing.empty() ? "cannot open the calculator window: " + missing
                     : anyDisplay     ? "no display to open the calculator window on"
                                      : "no display to open the calculator window on (is DISPLAY or WAYLAND_DISPLAY set?)";
  }
  return choice;
}
