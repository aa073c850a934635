#include "menu/PopUpServices.h"

#include "foundation/DebugLog.h"

namespace game {

void MenuPopUpServices::OpenUrl(const std::string& url, const char* what) const {
  if (url.empty() || urlOpener == nullptr) {
    DebugLog::LogWarning(std::string("No address to open for ") + what);
    return;
  }
  urlOpener->Open(url);
}

}  // namespace game
