#pragma once
// Shows a notification through the desktop's notification service (over the session's message bus).
// Where the process has no session bus (a headless run, a service account) nothing is shown: the
// notification is written to the log instead and the caller goes on.

#include <string>

namespace engine {

class IDesktopNotifier {
 public:
  virtual ~IDesktopNotifier() = default;
  /// Shows at once; `iconPath` (may be empty) is a picture file shown with it. False when nothing
  /// could be shown (the reason is logged).
  virtual bool Show(const std::string& title, const std::string& body, const std::string& iconPath) = 0;
};

/// The desktop's notification service through libnotify.
class LibnotifyNotifier final : public IDesktopNotifier {
 public:
  /// `appName` names the game in the notification service.
  explicit LibnotifyNotifier(std::string appName);
  ~LibnotifyNotifier() override;
  LibnotifyNotifier(const LibnotifyNotifier&) = delete;
  LibnotifyNotifier& operator=(const LibnotifyNotifier&) = delete;

  bool Show(const std::string& title, const std::string& body, const std::string& iconPath) override;
  /// Whether the process has a session bus to reach the service on.
  static bool HasSessionBus();

 private:
  std::string appName_;
  bool initialised_ = false;
  bool warned_ = false;
};

}  // namespace engine
