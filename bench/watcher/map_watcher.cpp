// kalvex-map-watcher: starts a program under the current X display and reports, from the
// display server's side, how long it took to map its window and to put the first pixels
// into it, and how much memory the program holds once it sits idle.
//
// It selects SubstructureNotify on the root window before the program starts, so no
// window of the program can be created or mapped unseen; every top-level window gets a
// Damage object as soon as it is created, so the first drawing into it is reported by the
// server itself, whatever toolkit the program uses. A window can also be painted without
// any drawing request: the server paints its background as it maps it, and a program may
// have made its first frame that background. Damage does not report that painting, so on
// the map the watcher also reads a line of the window's pixels: when they are not all
// alike, the window is already showing a picture. Times are measured from just before the
// fork on the monotonic clock.
//
// Usage: kalvex-map-watcher [--idle MS] [--timeout MS] PROGRAM [ARGUMENT...]
// Prints one line:  map_ms=12.3 paint_ms=14.5 rss_kb=4800
// and exits 0, or prints why it failed on standard error and exits 1.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <string>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Windows of a program that never maps one would hang the run; an X error about a window
// destroyed before we could watch it is no reason to stop.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// True when the middle row and column of the window hold more than one colour: a picture,
// not a bare background.
bool ShowsPicture(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.width < 2 || attributes.height < 2) {
    return false;
  }
  bool picture = false;
  const int w = attributes.width, h = attributes.height;
  XImage* row = XGetImage(display, window, 0, h / 2, static_cast<unsigned>(w), 1, AllPlanes, ZPixmap);
  XImage* column = XGetImage(display, window, w / 2, 0, 1, static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (row != nullptr && column != nullptr) {
    const unsigned long first = XGetPixel(row, 0, 0);
    for (int x = 1; x < w && !picture; ++x) picture = XGetPixel(row, x, 0) != first;
    for (int y = 0; y < h && !picture; ++y) picture = XGetPixel(column, 0, y) != first;
  }
  if (row != nullptr) XDestroyImage(row);
  if (column != nullptr) XDestroyImage(column);
  return picture;
}

int Usage() {
  std::fputs("usage: kalvex-map-watcher [--idle MS] [--timeout MS] PROGRAM [ARGUMENT...]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int idleMs = 300;
  int timeoutMs = 20000;
  int first = 1;
  while (first + 1 < argc && argv[first][0] == '-') {
    const std::string option = argv[first];
    char* end = nullptr;
    const long value = std::strtol(argv[first + 1], &end, 10);
    if (*end != '\0' || value < 0 || value > 600000) return Usage();
    if (option == "--idle") {
      idleMs = static_cast<int>(value);
    } else if (option == "--timeout") {
      timeoutMs = static_cast<int>(value);
    } else {
      return Usage();
    }
    first += 2;
  }
  if (first >= argc) return Usage();

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("kalvex-map-watcher: cannot open the display\n", stderr);
    return 1;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fputs("kalvex-map-watcher: the display has no DAMAGE extension\n", stderr);
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = NowMs();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("kalvex-map-watcher: fork");
    return 1;
  }
  if (child == 0) {
    close(ConnectionNumber(display));
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execv(argv[first], argv + first);
    _exit(127);
  }

  std::set<Window> created;
  Window mapped = 0;
  double mapMs = -1, paintMs = -1;
  const int fd = ConnectionNumber(display);
  while (paintMs < 0) {
    while (XPending(display) > 0 && paintMs < 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
        created.insert(event.xcreatewindow.window);
        XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
      } else if (event.type == MapNotify && mapped == 0 && !event.xmap.override_redirect &&
                 created.count(event.xmap.window) != 0) {
        mapped = event.xmap.window;
        mapMs = NowMs() - start;
        // The server paints the background within the map request itself, so a picture
        // found now was there from the map on (the reading takes round trips of its own).
        if (ShowsPicture(display, mapped)) paintMs = mapMs;
      } else if (event.type == damageEvent + XDamageNotify) {
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (mapped != 0 && damage.drawable == mapped) paintMs = NowMs() - start;
      }
    }
    if (paintMs >= 0) break;
    const double left = timeoutMs - (NowMs() - start);
    int status = 0;
    if (left <= 0 || waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "kalvex-map-watcher: %s %s\n", argv[first],
                   left <= 0 ? "showed no painted window in time" : "ended before it showed a painted window");
      if (left <= 0) kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      return 1;
    }
    pollfd wait{.fd = fd, .events = POLLIN, .revents = 0};
    poll(&wait, 1, static_cast<int>(left < 50 ? left : 50));
  }

  // Idle: whatever the program does right after its first frame has settled.
  usleep(static_cast<useconds_t>(idleMs) * 1000);
  const long rss = ResidentKilobytes(child);
  kill(child, SIGTERM);
  int status = 0;
  for (int tries = 0; tries < 500 && waitpid(child, &status, WNOHANG) == 0; ++tries) usleep(10000);
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  XCloseDisplay(display);
  std::printf("map_ms=%.2f paint_ms=%.2f rss_kb=%ld\n", mapMs, paintMs, rss);
  return 0;
}
