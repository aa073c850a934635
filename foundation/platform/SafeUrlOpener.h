#pragma once
// Addresses come from remote configs, so only web and store addresses are handed to the system's URL
// handler; anything else (files, scripts, other apps' schemes) is refused and logged.

#include <string_view>

#include "engine/platform/UrlOpener.h"

namespace game {

class SafeUrlOpener {
 public:
  /// The opener is borrowed and may be null (then every address is only logged).
  explicit SafeUrlOpener(engine::IUrlOpener* opener) : opener_(opener) {}
  /// Opens https, market and itms-apps addresses; true when the handler was started.
  bool Open(std::string_view url);
  /// Whether the address has one of the allowed schemes (case does not matter).
  static bool IsAllowed(std::string_view url);

 private:
  engine::IUrlOpener* opener_;
};

}  // namespace game
