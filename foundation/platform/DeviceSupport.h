#pragma once
// The device-support services a store build calls: a short message over the game, whether another app
// is installed, and launching another app or its store page. On the desktop the message is shown by the
// game itself and written to the log, no other app counts as installed and nothing is ever installed.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

/// The calls of the device-support plug-in, with their arguments in the order the plug-in takes them.
class IDeviceSupport {
 public:
  virtual ~IDeviceSupport() = default;
  /// gravity and length are the plug-in's integer codes.
  virtual void ShowToast(const std::string& message, int gravity, int length) = 0;
  virtual bool IsPackageInstalled(const std::string& packageName) = 0;
  /// (packageName) or (packageName, payload).
  virtual void LaunchOrInstall(const std::vector<std::string>& arguments) = 0;
};

/// Shows a toast inside the game (the view draws Message() while IsShowing()).
class IToastView {
 public:
  virtual ~IToastView() = default;
  virtual void Show(const std::string& message, float seconds) = 0;
};

/// The game's own toast: one message at a time, a new one replaces the old. Advanced by the frame.
class ToastBoard final : public IToastView {
 public:
  static constexpr float kLongSeconds = 3.5f;
  static constexpr float kShortSeconds = 2.0f;

  void Show(const std::string& message, float seconds) override {
    message_ = message;
    remaining_ = seconds;
  }
  void Tick(float deltaTime) {
    if (remaining_ > 0) remaining_ -= deltaTime;
  }
  bool IsShowing() const { return remaining_ > 0; }
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
  float remaining_ = 0;
};

/// The desktop's answers to the plug-in calls.
class DesktopDeviceSupport final : public IDeviceSupport {
 public:
  /// The view is borrowed and may be null (the message is then only logged).
  explicit DesktopDeviceSupport(IToastView* toastView) : toastView_(toastView) {}
  void ShowToast(const std::string& message, int gravity, int length) override;
  bool IsPackageInstalled(const std::string& packageName) override;
  void LaunchOrInstall(const std::vector<std::string>& arguments) override;

 private:
  IToastView* toastView_;
};

}  // namespace game
