#include "menu/PopUpServices.h"

#include "engine/platform/Log.h"

namespace game {

void MenuPopUpServices::OpenUrl(const std::string& url, const char* what) const {
  if (url.empty() || urlOpener == nullptr) {
    // Logged in every build: a tap that opens nothing must say so where the player's log goes.
    engine::PlatformLog::Warning(std::string("No address to open for ") + what);
    return;
  }
  urlOpener->Open(url);
}

}  // namespace game
