// The application window on SDL2: event translation, one-shot timers, the window surface,
// failure messages and URLs.
#include "platform/window.h"

#include <SDL.h>
#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/first_frame.h"
#include "platform/locale_text.h"
#include "platform/png_file.h"
#include "platform/sdl_surface.h"
#include "platform/startup_timing.h"
#include "platform/video_drivers.h"
#include "text/utf8.h"

namespace {

SDL_Window* MainWindow = nullptr;

// The renderer whose texture is the window's surface where X's image path is not there.
constexpr const char* kEsRenderer = "opengles2";

// Our SDL user event: code = WindowEventKind, data1 = timer id, data2 = its generation.
// Read by the timer and listener threads, hence atomic.
std::atomic<Uint32> AppEventType{0};

struct RunningTimer {
  SDL_TimerID Sdl;      // 0 once it fired or was stopped
  intptr_t Generation;  // events of earlier starts of the same id are stale
};
std::mutex TimerLock;
std::map<int, RunningTimer> Timers;
intptr_t NextGeneration = 1;

void PushAppEvent(WindowEventKind kind, intptr_t id, intptr_t generation) {
  if (AppEventType == 0) return;
  SDL_Event e{};
  e.type = AppEventType;
  e.user.code = static_cast<Sint32>(kind);
  e.user.data1 = reinterpret_cast<void*>(id);
  e.user.data2 = reinterpret_cast<void*>(generation);
  SDL_PushEvent(&e);
}

// Runs on SDL's timer thread, so it only posts.
Uint32 TimerFired(Uint32, void* param) {
  const auto generation = reinterpret_cast<intptr_t>(param);
  int id = 0;
  {
    std::lock_guard<std::mutex> lock(TimerLock);
    for (auto& [timerId, timer] : Timers) {
      if (timer.Generation == generation) {
        id = timerId;
        timer.Sdl = 0;
      }
    }
  }
  if (id != 0) PushAppEvent(WindowEventKind::Timer, id, generation);
  return 0;
}

// Typed text can bring several characters at once; the UI thread takes them one by one.
std::deque<char32_t> TypedAhead;

void QueueTypedText(const char* text) {
  // Text that is no UTF-8 types nothing: a byte sequence must not pass for a digit.
  const std::string_view typed(text);
  for (size_t at = 0; at < typed.size();) {
    const char32_t c = NextCodePoint(typed, at);
    if (c != kNotUtf8) TypedAhead.push_back(c);
  }
}

WindowKey NamedKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return WindowKey::Enter;
    case SDLK_BACKSPACE:
      return WindowKey::Backspace;
    case SDLK_ESCAPE:
      return WindowKey::Escape;
    case SDLK_DELETE:
      return WindowKey::Delete;
    case SDLK_TAB:
      return WindowKey::Tab;
    case SDLK_SPACE:
      return WindowKey::Space;
    case SDLK_INSERT:
      return WindowKey::Insert;
    case SDLK_F9:
      return WindowKey::F9;
    case SDLK_PAGEUP:
      return WindowKey::PageUp;
    case SDLK_PAGEDOWN:
      return WindowKey::PageDown;
    case SDLK_HOME:
      return WindowKey::Home;
    case SDLK_END:
      return WindowKey::End;
    case SDLK_UP:
      return WindowKey::Up;
    case SDLK_DOWN:
      return WindowKey::Down;
    case SDLK_LEFT:
      return WindowKey::Left;
    case SDLK_RIGHT:
      return WindowKey::Right;
    default:
      return WindowKey::None;
  }
}

bool IsCurrentTimer(int id, intptr_t generation) {
  std::lock_guard<std::mutex> lock(TimerLock);
  auto it = Timers.find(id);
  return it != Timers.end() && it->second.Generation == generation;
}

// The modifiers as of the key event taken last. SDL_GetModState() tells the state after
// every event already fetched from X: in a burst of keys, a "1" typed before Ctrl+plus
// would be read as Ctrl+1 and dropped. The text of a key press follows its key event.
Uint16 ModifiersOfLastKey = KMOD_NONE;

WindowEvent Translate(const SDL_Event& e) {
  WindowEvent out;
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) ModifiersOfLastKey = e.key.keysym.mod;
  switch (e.type) {
    case SDL_QUIT:
      out.Kind = WindowEventKind::CloseButton;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        out.Kind = WindowEventKind::Paint;
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        out.Kind = WindowEventKind::Size;
        out.Width = e.window.data1;
        out.Height = e.window.data2;
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        out.Kind = WindowEventKind::Hover;
        out.X = -1;
        out.Y = -1;
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        out.Kind = WindowEventKind::CloseButton;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        out.Kind = WindowEventKind::StylusDown;
        out.X = e.button.x;
        out.Y = e.button.y;
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) out.Kind = WindowEventKind::StylusUp;
      break;
    case SDL_MOUSEWHEEL: {
      const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      out.Kind = WindowEventKind::Wheel;
      out.X = flip * e.wheel.x;
      out.Y = flip * e.wheel.y;
      // Shift turns the wheel sideways, as in every program with wide tables.
      if ((SDL_GetModState() & KMOD_SHIFT) != 0 && out.X == 0) {
        out.X = -out.Y;
        out.Y = 0;
      }
      break;
    }
    case SDL_MOUSEMOTION:
      out.Kind = WindowEventKind::Hover;
      out.X = e.motion.x;
      out.Y = e.motion.y;
      break;
    case SDL_KEYUP:
      if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL) out.Kind = WindowEventKind::KeyMapRelease;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      const bool control = (e.key.keysym.mod & KMOD_CTRL) != 0;
      const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      if (key == SDLK_F1 && e.key.repeat == 0) {
        out.Kind = WindowEventKind::Help;
      } else if (key == SDLK_F6 && e.key.repeat == 0 && !control) {
        out.Kind = WindowEventKind::FocusMode;
      } else if (key == SDLK_F2 && e.key.repeat == 0) {
        out.Kind = WindowEventKind::PanelToggle;
      } else if (key == SDLK_F3 && e.key.repeat == 0) {
        out.Kind = WindowEventKind::YearView;
      } else if ((key == SDLK_LCTRL || key == SDLK_RCTRL) && e.key.repeat == 0) {
        out.Kind = WindowEventKind::KeyMapHold;
      } else if (control && e.key.repeat == 0) {
        if (key == SDLK_r) out.Kind = WindowEventKind::Rotate;
        if (key == SDLK_q) out.Kind = WindowEventKind::CloseButton;  // OFF: close, the state saved
        if (key == SDLK_c) out.Kind = shift ? WindowEventKind::CopyTable : WindowEventKind::Copy;
        if (key == SDLK_v) out.Kind = shift ? WindowEventKind::PasteFlows : WindowEventKind::Paste;
        if (key == SDLK_s) out.Kind = WindowEventKind::SaveTable;
        if (key == SDLK_p) out.Kind = shift ? WindowEventKind::PrintPage : WindowEventKind::SavePdf;
        if (key == SDLK_h) out.Kind = WindowEventKind::HighContrast;
        if (key == SDLK_j) out.Kind = WindowEventKind::SwitchJob;
        if (shift && (key == SDLK_DELETE || key == SDLK_BACKSPACE)) out.Kind = WindowEventKind::ClearTape;
        if (key == SDLK_PLUS || key == SDLK_EQUALS || key == SDLK_KP_PLUS) out.Kind = WindowEventKind::ZoomIn;
        if (key == SDLK_MINUS || key == SDLK_KP_MINUS) out.Kind = WindowEventKind::ZoomOut;
        if (key == SDLK_0 || key == SDLK_KP_0) out.Kind = WindowEventKind::ZoomReset;
        if (key == SDLK_z) out.Kind = shift ? WindowEventKind::Redo : WindowEventKind::Undo;
        if (key == SDLK_y) out.Kind = WindowEventKind::Redo;
        if (key == SDLK_SLASH || key == SDLK_KP_DIVIDE) out.Kind = WindowEventKind::KeyMapToggle;
        // The panel's pages, as tabs are turned in other programs.
        if (key >= SDLK_1 && key <= SDLK_9) {
          out.Kind = WindowEventKind::PanelPage;
          out.X = static_cast<int>(key - SDLK_1);
        }
        if (key == SDLK_PAGEUP || key == SDLK_PAGEDOWN) {
          out.Kind = WindowEventKind::PanelPage;
          out.X = -1;
          out.Y = key == SDLK_PAGEUP ? -1 : 1;
        }
      } else if (!control && NamedKeyOf(key) != WindowKey::None) {
        out.Kind = WindowEventKind::KeyTyped;
        out.Key = NamedKeyOf(key);
        out.Shift = shift;
      }
      break;
    }
    case SDL_TEXTINPUT:
      // A Ctrl shortcut (Ctrl+plus for zoom) must not also type its character.
      if ((ModifiersOfLastKey & KMOD_CTRL) == 0) QueueTypedText(e.text.text);
      break;
    default:
      if (AppEventType != 0 && e.type == AppEventType) {
        out.Kind = static_cast<WindowEventKind>(e.user.code);
        if (out.Kind == WindowEventKind::Timer) {
          out.TimerId = static_cast<int>(reinterpret_cast<intptr_t>(e.user.data1));
          if (!IsCurrentTimer(out.TimerId, reinterpret_cast<intptr_t>(e.user.data2))) out.Kind = WindowEventKind::None;
        }
      }
      break;
  }
  return out;
}

}  // namespace

bool StartWindowSystem(std::string* why) {
  // The window system takes our titles and typed text in the character set of the
  // locale: under the C locale X cannot carry the title's dash, and SDL then leaves the
  // title the window manager draws as it was. Only the character classes follow the
  // desktop (numbers are still read and written with "." everywhere); where the desktop's
  // own set is not UTF-8, the C library's UTF-8 locale stands in.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  // Dates in the panel and the paper of a PDF follow the desktop too; numbers never do.
  FollowDesktopLocale();
  // A click on the calculator while another window has the focus is a key press too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The desktop ties the window to its menu entry and icon by these names: on X by
  // WM_CLASS, which the entry's StartupWMClass names; on Wayland by the app id, which is
  // the entry's file name.
  setenv("SDL_VIDEO_X11_WMCLASS", "Kalvex SE", 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.kalvexse.KalvexSE", 0);
  // Only the drivers that can start: SDL would load one without all its libraries and
  // crash, or say no more than that no video device is there.
  const VideoDriverChoice drivers = ChooseVideoDrivers(RealVideoEnvironment());
  if (drivers.Drivers.empty()) {
    if (why) *why = drivers.Problem;
    return false;
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.Drivers.c_str(), SDL_HINT_OVERRIDE);
  // Opening the X input method reads the locale's whole compose table, the largest single
  // cost of starting SDL; libX11 keeps a compiled copy where XCOMPOSECACHE points (for users
  // other than root, who get no per-user cache) and checks it against the table itself.
  // Ours lives in our cache folder unless the user keeps libX11's own. Set only while SDL
  // starts, so that programs we start do not inherit it.
  bool composeCacheSet = false;
  if (std::getenv("XCOMPOSECACHE") == nullptr && geteuid() != 0) {
    const std::string home = HomeDirectory();
    struct stat existing;
    const bool ownCache = !home.empty() && ::stat((home + "/.compose-cache").c_str(), &existing) == 0;
    const std::string cache = CacheDirectory();
    if (!ownCache && !cache.empty() && MakeDirectories(cache + "/compose")) {
      composeCacheSet = setenv("XCOMPOSECACHE", (cache + "/compose").c_str(), 1) == 0;
    }
  }
  if (drivers.Drivers.find("x11") != std::string::npos) PassOverProtocolErrors();
  const int started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER);
  if (composeCacheSet) unsetenv("XCOMPOSECACHE");
  if (started != 0) {
    if (why) *why = std::string("no display to open the calculator window on (") + SDL_GetError() + ")" +
            (drivers.Missing.empty() ? "" : "; " + drivers.Missing);
    return false;
  }
  // SDL falls back to drivers that draw into memory; nobody would see the calculator there.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    SDL_Quit();
    if (why) *why = "no display to open the calculator window on (is DISPLAY or WAYLAND_DISPLAY set?)";
    return false;
  }
  // SDL turns SIGINT and SIGTERM into a quit event, so the state is saved on the way out;
  // the terminal closing (SIGHUP) must end the calculator the same way, and writing to a
  // terminal that has gone must not kill it.
  struct sigaction hangUp {};
  hangUp.sa_handler = [](int) { raise(SIGTERM); };  // raise is safe in a handler
  sigemptyset(&hangUp.sa_mask);
  sigaction(SIGHUP, &hangUp, nullptr);
  signal(SIGPIPE, SIG_IGN);
  // The picture is drawn in software. X shows it through the server's own image path,
  // without starting a GL renderer just to copy it; Wayland (and a console) have no such
  // path in SDL, whose window surface there is a texture of a GL renderer. That renderer is
  // OpenGL ES 2, and ES is asked for before any window is made, since SDL's Wayland driver
  // loads its GL library with the window: desktop GL through EGL wants libOpenGL, and
  // without it SDL takes libGL, which needs Xlib, so a Wayland desktop without X's
  // libraries would get no window. Where ES cannot start, OpenMainWindow tries desktop GL.
  if (driver == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, kEsRenderer);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }
  const Uint32 type = SDL_RegisterEvents(1);
  if (type == static_cast<Uint32>(-1)) {
    if (why) *why = "the window system has no room for the calculator's events";
    SDL_Quit();
    return false;
  }
  AppEventType = type;
  return true;
}

void StopWindowSystem() {
  {
    std::lock_guard<std::mutex> lock(TimerLock);
    for (auto& [id, timer] : Timers) {
      if (timer.Sdl != 0) SDL_RemoveTimer(timer.Sdl);
    }
    Timers.clear();
  }
  CloseMainWindow();
  AppEventType = 0;
  SDL_Quit();
}

namespace {

// The window with its surface made, or null: a window whose surface cannot be made would
// stay empty (on Wayland, never even appear), and is better said now than run unseen.
SDL_Window* WindowWithSurface(const std::string& title, int width, int height, int minWidth, int minHeight) {
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                        height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return nullptr;
  SDL_SetWindowMinimumSize(window, minWidth, minHeight);
  if (SDL_GetWindowSurface(window) == nullptr) {
    SDL_DestroyWindow(window);
    return nullptr;
  }
  return window;
}

}  // namespace

bool OpenMainWindow(const std::string& title, int width, int height, int minWidth, int minHeight) {
  MainWindow = WindowWithSurface(title, width, height, minWidth, minHeight);
  const char* renderer = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  if (MainWindow == nullptr && renderer != nullptr && std::strcmp(renderer, kEsRenderer) == 0) {
    // No OpenGL ES here (libGLESv2 missing): desktop GL may still draw it, through
    // libOpenGL, or libGL where Xlib is there. SDL names the first failure, kept for the message.
    const std::string first = SDL_GetError();
    SDL_GL_ResetAttributes();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    MainWindow = WindowWithSurface(title, width, height, minWidth, minHeight);
    if (MainWindow == nullptr) SDL_SetError("%s", first.c_str());
  }
  if (MainWindow == nullptr) {
    const std::string driver = SDL_GetCurrentVideoDriver();
    std::fprintf(stderr, "kalvex: cannot draw a window on %s: %s%s\n", driver.c_str(), SDL_GetError(),
                 driver == "x11" ? "" : " (SDL_VIDEODRIVER=x11 opens it on X instead)");
    return false;
  }
  return true;
}

bool ShowMainWindow() {
  if (MainWindow == nullptr) return false;
  const unsigned long background = PaintOnMapping(MainWindow);
  SDL_ShowWindow(MainWindow);
  ForgetMappingPaint(MainWindow, background);
  return background != 0;
}

bool SetWindowIcon(const std::string& path, std::string* why) {
  if (MainWindow == nullptr) return false;
  StartupPhaseTimer timer(StartupPhase::SkinImages);
  SDL_Surface* icon = ReadPngFile(path, true, PngLimits{.MaxWidth = kMaxIconSize, .MaxHeight = kMaxIconSize}, why);
  if (icon == nullptr) return false;
  SDL_SetWindowIcon(MainWindow, icon);
  SDL_FreeSurface(icon);
  return true;
}

bool MainWindowMaximized() {
  return MainWindow != nullptr &&
         (SDL_GetWindowFlags(MainWindow) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0;
}

void RestoreMainWindow() {
  if (MainWindowMaximized()) SDL_RestoreWindow(MainWindow);
}

bool UsableWindowArea(int& width, int& height) {
  int display = MainWindow != nullptr ? SDL_GetWindowDisplayIndex(MainWindow) : 0;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) return false;
  // The frame is known once the window manager has framed the window; before that a title
  // bar of the usual height is allowed for.
  int top = 32;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (MainWindow != nullptr && (SDL_GetWindowFlags(MainWindow) & SDL_WINDOW_SHOWN) != 0 &&
      SDL_GetWindowBordersSize(MainWindow, &top, &left, &bottom, &right) != 0) {
    top = 32;
    left = right = bottom = 0;
  }
  width = usable.w - left - right;
  height = usable.h - top - bottom;
  return width > 0 && height > 0;
}

void ResizeMainWindow(int width, int height) {
  if (MainWindow == nullptr) return;
  // A window that grows past the screen's edge (the panel opened beside the picture, a zoom
  // step) moves back onto it as far as it can: the part beyond would be out of reach.
  SDL_Rect usable;
  const int display = SDL_GetWindowDisplayIndex(MainWindow);
  if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0) {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(MainWindow, &x, &y);
    const int left = std::max(usable.x, std::min(x, usable.x + usable.w - width));
    const int top = std::max(usable.y, std::min(y, usable.y + usable.h - height));
    if (left != x || top != y) SDL_SetWindowPosition(MainWindow, left, top);
  }
  int before = 0;
  int beforeHeight = 0;
  const bool onX = ServerWindowSize(MainWindow, before, beforeHeight);
  SDL_SetWindowSize(MainWindow, width, height);
  if (!onX) return;
  // A window manager that places and sizes every window itself turns the request down, and
  // SDL, which waited a moment for an answer, keeps believing in the size it asked for: its
  // surface, made at that size, would cover only part of the window and leave the earlier
  // pictures in the rest. Once the window has shown no change for a while longer, SDL is
  // told the size it really has.
  int now = 0;
  int nowHeight = 0;
  for (int waited = 0; waited < 250; waited += 10) {
    if (!ServerWindowSize(MainWindow, now, nowHeight)) return;
    if (now != before || nowHeight != beforeHeight) return;  // the window manager agreed, or chose
    SDL_Delay(10);
  }
  int believed = 0;
  int believedHeight = 0;
  SDL_GetWindowSize(MainWindow, &believed, &believedHeight);
  if (believed != now || believedHeight != nowHeight) SDL_SetWindowSize(MainWindow, now, nowHeight);
}

void MainWindowSize(int& width, int& height) {
  width = 0;
  height = 0;
  if (MainWindow != nullptr) SDL_GetWindowSize(MainWindow, &width, &height);
}

bool MainWindowOrigin(int& x, int& y) {
  x = 0;
  y = 0;
  if (MainWindow == nullptr) return false;
  SDL_GetWindowPosition(MainWindow, &x, &y);
  return true;
}

bool MainWindowActive() {
  return MainWindow != nullptr && (SDL_GetWindowFlags(MainWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

double DesktopScale() {
  float dpi = 0;
  const int display = MainWindow != nullptr ? SDL_GetWindowDisplayIndex(MainWindow) : 0;
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0)) return 1.0;
  const double scale = std::round(dpi / 96.0 * 2) / 2;
  return scale < 1 ? 1.0 : scale;
}

void PresentLayers(const WindowLayer* layers, int count, uint32_t background) {
  if (MainWindow == nullptr) return;
  SDL_Surface* window = SDL_GetWindowSurface(MainWindow);
  if (window == nullptr) return;
  SDL_FillRect(window, nullptr, MapColour(window, background));
  for (int i = 0; i < count; ++i) {
    SDL_Surface* picture = layers[i].Picture->Sdl;
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetColorKey(picture, layers[i].Keyed ? SDL_TRUE : SDL_FALSE, SDL_MapRGB(picture->format, 255, 0, 0));
    SDL_Rect at{layers[i].X, layers[i].Y, picture->w, picture->h};
    SDL_BlitSurface(picture, nullptr, window, &at);
  }
  SDL_UpdateWindowSurface(MainWindow);
}

void SetWindowTitle(const std::string& title) {
  if (MainWindow != nullptr) SDL_SetWindowTitle(MainWindow, title.c_str());
}

void RaiseMainWindow() {
  if (MainWindow == nullptr) return;
  SDL_RestoreWindow(MainWindow);
  SDL_RaiseWindow(MainWindow);
}

void CloseMainWindow() {
  if (MainWindow == nullptr) return;
  SDL_DestroyWindow(MainWindow);
  MainWindow = nullptr;
}

WindowEvent WaitWindowEvent(int timeoutMs) {
  if (TypedAhead.empty()) {
    SDL_Event e;
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
    if (got == 0) return {};
    const WindowEvent out = Translate(e);
    if (out.Kind != WindowEventKind::None || TypedAhead.empty()) return out;
  }
  WindowEvent typed{.Kind = WindowEventKind::KeyTyped, .Character = TypedAhead.front()};
  TypedAhead.pop_front();
  return typed;
}

unsigned long long WindowTicks() { return SDL_GetTicks64(); }

void PostWindowEvent(WindowEventKind kind) { PushAppEvent(kind, 0, 0); }

void CloseWindowSoon() { PostWindowEvent(WindowEventKind::CloseRequest); }

void StartWindowTimer(int id, int periodMs) {
  std::lock_guard<std::mutex> lock(TimerLock);
  RunningTimer& timer = Timers[id];
  if (timer.Sdl != 0) SDL_RemoveTimer(timer.Sdl);
  timer.Generation = NextGeneration++;
  timer.Sdl = SDL_AddTimer(static_cast<Uint32>(periodMs), TimerFired, reinterpret_cast<void*>(timer.Generation));
}

void StopWindowTimer(int id) {
  std::lock_guard<std::mutex> lock(TimerLock);
  auto it = Timers.find(id);
  if (it == Timers.end()) return;
  if (it->second.Sdl != 0) SDL_RemoveTimer(it->second.Sdl);
  Timers.erase(it);
}

void WriteClipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

ClipboardContent ReadClipboard(size_t limit) {
  ClipboardContent read = ReadXClipboard(limit);
  if (read.What != ClipboardRead::Unknown) return read;
  // Elsewhere (Wayland) SDL reads it, and says only whether there is text.
  char* text = SDL_GetClipboardText();
  read.What = text == nullptr || text[0] == '\0' ? ClipboardRead::Empty : ClipboardRead::Text;
  if (text != nullptr) {
    read.Bytes = text;
    SDL_free(text);
  }
  if (read.Bytes.size() > limit) {
    read.What = ClipboardRead::TooLong;
    read.Bytes.clear();
  }
  return read;
}

void ReportFailure(const std::string& title, const std::string& text) {
  // Standard error always has it: a box may fail to appear (no display, or an X server
  // without the core fonts SDL's box draws with), and nobody may be there to close it.
  std::fprintf(stderr, "kalvex: %s\n", text.c_str());
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0')) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), MainWindow) != 0) {
      std::fprintf(stderr, "kalvex: (the message above could not be shown in a window: %s)\n", SDL_GetError());
    }
  }
}


std::string ProgramFolder() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return {};
  std::string folder = base;
  SDL_free(base);
  return folder;
}
