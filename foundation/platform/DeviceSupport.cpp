#include "foundation/platform/DeviceSupport.h"

#include "engine/platform/Log.h"

namespace game {

void DesktopDeviceSupport::ShowToast(const std::string& message, int /*gravity*/, int length) {
  engine::PlatformLog::Info("Toast: " + message);
  if (toastView_ != nullptr) toastView_->Show(message, length == 1 ? ToastBoard::kLongSeconds : ToastBoard::kShortSeconds);
}

bool DesktopDeviceSupport::IsPackageInstalled(const std::string& /*packageName*/) {
  // No sibling app lives on the desktop, so every offer stays an offer.
  return false;
}

void DesktopDeviceSupport::LaunchOrInstall(const std::vector<std::string>& arguments) {
  std::string line = "launchOrInstall not available on the desktop:";
  for (const std::string& argument : arguments) line += " '" + argument + "'";
  engine::PlatformLog::Info(line);
}

}  // namespace game
