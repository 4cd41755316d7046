// What the desktop asks for, asked of the session bus with libdbus (opened with dlopen, and
// only where a session bus is there): the accessibility bus's launcher answers IsEnabled
// (the desktop's toolkit-accessibility setting) and ScreenReaderEnabled, the settings portal
// whether high contrast is wanted.
#include <dbus/dbus.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/accessibility.h"
#include "platform/loaded_library.h"

namespace {

#define KALVEX_DBUS_FUNCTIONS(F)                                                                                 \
  F(dbus_error_init) F(dbus_error_free) F(dbus_error_is_set) F(dbus_bus_get_private) F(dbus_connection_open_private) \
  F(dbus_bus_register) F(dbus_connection_close) F(dbus_connection_unref)                                         \
  F(dbus_connection_set_exit_on_disconnect) F(dbus_message_new_method_call) F(dbus_message_append_args)          \
  F(dbus_message_set_auto_start) F(dbus_connection_send_with_reply_and_block) F(dbus_message_unref)              \
  F(dbus_message_iter_init) F(dbus_message_iter_get_arg_type) F(dbus_message_iter_recurse)                       \
  F(dbus_message_iter_get_basic) F(dbus_shutdown)

struct DbusTable {
  KALVEX_DBUS_FUNCTIONS(KALVEX_FUNCTION_POINTER)
  bool Ready = false;
  std::string Problem;
};

// What the desktop says of a setting: on, off, or nothing.
enum class Answer { Yes, No, Unknown };

// Sends a question and waits half a second for the answer: the reply, or null. A service
// not running is not started for us: nobody asked for accessibility then.
DBusMessage* Ask(DbusTable& dbus, DBusConnection* connection, DBusMessage* call) {
  dbus.dbus_message_set_auto_start(call, FALSE);
  DBusError error;
  dbus.dbus_error_init(&error);
  DBusMessage* reply = dbus.dbus_connection_send_with_reply_and_block(connection, call, 500, &error);
  dbus.dbus_message_unref(call);
  if (reply == nullptr) dbus.dbus_error_free(&error);
  return reply;
}

// The value a reply holds, unwrapped from its variants (a property's Get answers one, the
// portal's Read a variant holding the variant), as a boolean or, with `number`, as the
// portal's contrast number (1: higher contrast asked for). The reply is let go.
Answer AnswerIn(DbusTable& dbus, DBusMessage* reply, bool number) {
  if (reply == nullptr) return Answer::Unknown;
  Answer answer = Answer::Unknown;
  DBusMessageIter value;
  if (dbus.dbus_message_iter_init(reply, &value)) {
    for (int depth = 0; depth < 3 && dbus.dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_VARIANT; ++depth) {
      DBusMessageIter inner;
      dbus.dbus_message_iter_recurse(&value, &inner);
      value = inner;
    }
    const int type = dbus.dbus_message_iter_get_arg_type(&value);
    if (!number && type == DBUS_TYPE_BOOLEAN) {
      dbus_bool_t on = FALSE;
      dbus.dbus_message_iter_get_basic(&value, &on);
      answer = on ? Answer::Yes : Answer::No;
    } else if (number && type == DBUS_TYPE_UINT32) {
      dbus_uint32_t n = 0;
      dbus.dbus_message_iter_get_basic(&value, &n);
      answer = n == 1 ? Answer::Yes : Answer::No;
    }
  }
  dbus.dbus_message_unref(reply);
  return answer;
}

// One of the accessibility launcher's properties.
Answer AskProperty(DbusTable& dbus, DBusConnection* connection, const char* property) {
  DBusMessage* call = dbus.dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                        "org.freedesktop.DBus.Properties", "Get");
  if (call == nullptr) return Answer::Unknown;
  const char* interface = "org.a11y.Status";
  dbus.dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
  return AnswerIn(dbus, Ask(dbus, connection, call), false);
}

// The session bus's socket in the runtime folder, where there is one, or empty.
std::string RuntimeBusSocket() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] == '\0') return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat info;
  return stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) ? socket : std::string();
}

bool HasBusAddress() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address != nullptr && address[0] != '\0';
}

// The session bus by its address, or at the usual place in the runtime folder; never one
// started for the question (libdbus would launch one through X otherwise).
DBusConnection* SessionBus(DbusTable& dbus) {
  DBusError error;
  dbus.dbus_error_init(&error);
  DBusConnection* connection = nullptr;
  if (HasBusAddress()) {
    connection = dbus.dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  } else if (const std::string socket = RuntimeBusSocket(); !socket.empty()) {
    connection = dbus.dbus_connection_open_private(("unix:path=" + socket).c_str(), &error);
    if (connection != nullptr && !dbus.dbus_bus_register(connection, &error)) {
      dbus.dbus_connection_close(connection);
      dbus.dbus_connection_unref(connection);
      connection = nullptr;
    }
  }
  if (dbus.dbus_error_is_set(&error)) dbus.dbus_error_free(&error);
  if (connection != nullptr) dbus.dbus_connection_set_exit_on_disconnect(connection, FALSE);
  return connection;
}

bool SessionBusThere() { return HasBusAddress() || !RuntimeBusSocket().empty(); }

// The settings portal's value of a key, as a boolean or a number. Unknown where the portal
// or the key is not there.
Answer ReadPortal(DbusTable& dbus, DBusConnection* connection, const char* group, const char* key, bool number) {
  DBusMessage* call = dbus.dbus_message_new_method_call("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                                        "org.freedesktop.portal.Settings", "Read");
  if (call == nullptr) return Answer::Unknown;
  dbus.dbus_message_append_args(call, DBUS_TYPE_STRING, &group, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
  return AnswerIn(dbus, Ask(dbus, connection, call), number);
}

bool ThemeIsHighContrast() {
  const char* theme = std::getenv("GTK_THEME");
  if (theme == nullptr) return false;
  const std::string name = theme;
  return name.find("HighContrast") != std::string::npos || name.find("ContrastHigh") != std::string::npos;
}

// The question runs detached: a start that ends early (no display) must not wait for it,
// nor have a joinable thread destroyed under it at exit.
std::future<DesktopSettings> Checked;

void AskBus(DbusTable& dbus, DesktopSettings& out, bool decided) {
  DBusConnection* connection = SessionBus(dbus);
  if (connection == nullptr) {
    if (!decided) out.Why = "the session bus did not answer";
    return;
  }
  if (!decided) {
    const Answer screenReader = AskProperty(dbus, connection, "ScreenReaderEnabled");
    const Answer enabled = screenReader == Answer::Yes ? Answer::Yes : AskProperty(dbus, connection, "IsEnabled");
    out.AssistiveTechnology = enabled == Answer::Yes;
    out.Why = screenReader == Answer::Yes ? "a screen reader is on"
              : enabled == Answer::Yes    ? "the desktop has accessibility on"
              : enabled == Answer::No     ? "the desktop has accessibility off"
                                          : "no accessibility bus";
  }
  if (!out.HighContrast) {
    out.HighContrast = ReadPortal(dbus, connection, "org.gnome.desktop.a11y.interface", "high-contrast", false) ==
                           Answer::Yes ||
                       ReadPortal(dbus, connection, "org.freedesktop.appearance", "contrast", true) == Answer::Yes;
  }
  dbus.dbus_connection_close(connection);
  dbus.dbus_connection_unref(connection);
}

}  // namespace

DesktopSettings AskDesktop() {
  DesktopSettings out;
  out.HighContrast = ThemeIsHighContrast();
  bool decided = false;
  if (const char* forced = std::getenv("KALVEX_ACCESSIBILITY"); forced != nullptr && forced[0] != '\0') {
    out.AssistiveTechnology = std::strcmp(forced, "0") != 0 && std::strcmp(forced, "off") != 0;
    out.Why = out.AssistiveTechnology ? "KALVEX_ACCESSIBILITY turns it on" : "KALVEX_ACCESSIBILITY turns it off";
    decided = true;
  } else if (const char* off = std::getenv("NO_AT_BRIDGE"); off != nullptr && std::strcmp(off, "1") == 0) {
    out.Why = "NO_AT_BRIDGE=1 turns it off";
    decided = true;
  }
  if (!SessionBusThere()) {
    if (!decided) out.Why = "no session bus";
    return out;
  }
  // Opened for the question and closed after it: most starts ask and hear no, and should
  // not keep the library's pages for it.
  void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
  DbusTable dbus;
  bool bound = library != nullptr;
#define KALVEX_BIND_DBUS(function) \
  dbus.function = reinterpret_cast<decltype(dbus.function)>(library != nullptr ? dlsym(library, #function) : nullptr); \
  bound = bound && dbus.function != nullptr;
  KALVEX_DBUS_FUNCTIONS(KALVEX_BIND_DBUS)
#undef KALVEX_BIND_DBUS
  if (!bound) {
    if (library != nullptr) dlclose(library);
    if (!decided) out.Why = "libdbus is missing";
    return out;
  }
  AskBus(dbus, out, decided);
  dbus.dbus_shutdown();
  dlclose(library);
  return out;
}

void StartDesktopCheck() {
  if (Checked.valid()) return;
  auto answer = std::make_shared<std::promise<DesktopSettings>>();
  Checked = answer->get_future();
  std::thread([answer] { answer->set_value(AskDesktop()); }).detach();
}

DesktopSettings DesktopCheckResult() {
  if (!Checked.valid()) return AskDesktop();
  return Checked.get();
}
