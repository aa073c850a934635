/*
 * Sends desktop notifications through libnotify and falls back to the log when that cannot be
 * done. Show looks for a session bus, initialises libnotify on first use, then builds, shows and
 * releases one notification per call. Two flags last between calls: whether libnotify is
 * initialised, which the destructor undoes, and whether the missing bus was already reported.
 */
#include "engine/notify/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <cstdlib>

#include "engine/platform/Log.h"

namespace engine {

LibnotifyNotifier::LibnotifyNotifier(std::string appName) : appName_(std::move(appName)) {}

LibnotifyNotifier::~LibnotifyNotifier() {
  if (initialised_) notify_uninit();
}

bool LibnotifyNotifier::HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // A variable set to an empty string counts as no bus.
  return address != nullptr && *address != '\0';
}

bool LibnotifyNotifier::Show(const std::string& title, const std::string& body, const std::string& iconPath) {
  // Without a session bus libnotify would try to start one of its own: log the notification instead.
  if (!HasSessionBus()) {
    if (!warned_)
      PlatformLog::Info("notifications: no session bus, so desktop notifications are only logged");
    warned_ = true;
    PlatformLog::Info("notification: " + title + ": " + body);
    return false;
  }
  if (!initialised_) {
    // Stays false after a failure, so the next Show tries again.
    initialised_ = notify_init(appName_.c_str());
    if (!initialised_) {
      PlatformLog::Warning("notifications: the desktop notification service could not be reached; '" + title +
                           "' only logged");
      return false;
    }
  }
  NotifyNotification* notification =
      notify_notification_new(title.c_str(), body.c_str(), iconPath.empty() ? nullptr : iconPath.c_str());
  GError* error = nullptr;
  const bool shown = notify_notification_show(notification, &error);
  if (!shown) {
    PlatformLog::Warning(std::string("notifications: '") + title +
                         "' was not shown: " + (error != nullptr ? error->message : "unknown error"));
  }
  // Freed only here, after the warning has copied its message.
  if (error != nullptr) g_error_free(error);
  g_object_unref(G_OBJECT(notification));
  return shown;
}

}  // namespace engine
