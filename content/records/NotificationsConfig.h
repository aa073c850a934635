#pragma once
// The notification config: server-scheduled notifications with their pictures, and their texts per
// system language.

#include <string>
#include <vector>

#include "engine/platform/Json.h"

namespace game {

class SerializableScheduledNotification {
 public:
  ENGINE_JSON_FIELDS(date, key, imagePath)
  std::string date;
  std::string key;
  /// Address of the picture; may be empty.
  std::string imagePath;
  /// Set by the picture download (not a key).
  bool IsSuccessLoadImage = false;
};

class NotificationTexts {
 public:
  ENGINE_JSON_FIELDS(key, header, description)
  std::string key;
  std::string header;
  std::string description;
};

class LanguageWithConfigList {
 public:
  ENGINE_JSON_FIELDS(language, configsList)
  /// The system-language number.
  int language = 0;
  std::vector<NotificationTexts> configsList;
};

class NotificationsConfig {
 public:
  ENGINE_JSON_FIELDS(scheduledNotification, notificationsConfigs)
  std::vector<SerializableScheduledNotification> scheduledNotification;
  std::vector<LanguageWithConfigList> notificationsConfigs;
};

}  // namespace game
