/*
 * Passes an address to the borrowed opener only when its scheme is on a short allow-list; a
 * refusal is logged and returned as false.
 */
#include "foundation/platform/SafeUrlOpener.h"

#include <cctype>
#include <string>

#include "engine/platform/Log.h"

namespace game {

bool SafeUrlOpener::IsAllowed(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (scheme != "https" && scheme != "market" && scheme != "itms-apps") return false;
  // A bare "https:" with nothing after the colon is refused too.
  return url.size() > colon + 1;
}

bool SafeUrlOpener::Open(std::string_view url) {
  if (!IsAllowed(url)) {
    engine::PlatformLog::Warning("Refused to open the address '" + std::string(url) + "': not a web or store address");
    return false;
  }
  if (opener_ == nullptr) {
    engine::PlatformLog::Info("No URL handler to open '" + std::string(url) + "'");
    return false;
  }
  return opener_->OpenUrl(url);
}

}  // namespace game
