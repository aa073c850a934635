#pragma once
// A local notification the game has scheduled, as the preference store remembers it.

#include <string>

#include "engine/platform/DateTime.h"

namespace game {

struct ScheduledNotification {
  engine::DateTime date;
  std::string key;
  int id = 0;
  /// Not stored.
  std::string imagePath;
};

}  // namespace game
