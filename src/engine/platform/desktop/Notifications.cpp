/*
 * Shows one desktop notification per call: opens its own session bus connection, builds a Notify
 * message argument by argument, waits for the reply and closes the connection again. Only a reply
 * counts as shown; every failure ends in false, so the caller can tell whether the text reached
 * the desktop.
 */
#include "engine/platform/LocalNotifications.h"

#include "engine/core/Log.h"

#include <dbus/dbus.h>

// The desktop's notification service, reached over the session bus.
namespace Engine::DesktopNotifications {

bool Show(const std::string& title, const std::string& text) {
  // Limits the no-bus log line to the first failure; later calls still return false, but silently.
  static bool warned = false;
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  if (!bus) {
    if (!warned)
      Log::Info("notifications", "no session bus ({}): '{}' not shown", error.message ? error.message : "?", title);
    warned = true;
    dbus_error_free(&error);
    return false;
  }
  // libdbus by default ends the process when a bus connection drops, which must not happen to a
  // game over a notification.
  dbus_connection_set_exit_on_disconnect(bus, false);
  DBusMessage* call = dbus_message_new_method_call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                   "org.freedesktop.Notifications", "Notify");
  bool shown = false;
  if (call) {
    // The append calls take the address of the value, so even constant strings need a pointer
    // variable to point at.
    const char* appName = "Quillo Golf";
    const char* icon = "";
    const char* summary = title.c_str();
    const char* body = text.c_str();
    dbus_uint32_t replaces = 0;
    dbus_int32_t timeout = -1;
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(call, &args);
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appName) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    // Empty arrays still have to be opened and closed, because the Notify signature expects both.
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
         dbus_message_iter_close_container(&args, &actions);
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
         dbus_message_iter_close_container(&args, &hints);
    ok = ok && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
    if (ok) {
      // Blocks the calling thread for up to 2000 ms; a timeout or an error reply gives null and
      // fills error.
      DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, 2000, &error);
      if (reply) {
        shown = true;
        dbus_message_unref(reply);
      } else {
        Log::Info("notifications", "desktop notification service did not answer ({}): '{}' not shown",
                  error.message ? error.message : "?", title);
        dbus_error_free(&error);
      }
    }
    dbus_message_unref(call);
  }
  // A private connection must be closed before its last reference is dropped.
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return shown;
}

} // namespace Engine::DesktopNotifications
