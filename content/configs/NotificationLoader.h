#pragma once
// The notification config and the pictures of the scheduled notifications. The pictures are fetched
// once into their file copies (which the notifications service shows); the decoded picture is dropped.

#include <optional>

#include "content/configs/AbstractTextLoader.h"
#include "content/configs/ICrossPromoLoader.h"
#include "content/records/NotificationsConfig.h"

namespace game {

class INotificationConfigLoader {
 public:
  virtual ~INotificationConfigLoader() = default;
  virtual bool IsImagesLoaded() const = 0;
  virtual engine::Task<void> LoadNotificationImages() = 0;
};

class NotificationLoader : public AbstractTextLoader, public INotificationConfigLoader {
 public:
  using AbstractTextLoader::AbstractTextLoader;
  void OnSuccessDownload(const std::string& json) override;
  bool IsImagesLoaded() const override { return isImagesLoaded_; }
  /// Every picture with an address, one at a time, then the notifications service is told.
  engine::Task<void> LoadNotificationImages() override;
  /// Reads the text ("configs" is the older key of the texts) and hands it to the notifications service.
  void LoadConfig(const std::string& json);
  engine::Task<void> LoadNotificationImage(SerializableScheduledNotification& notification);
  const std::optional<NotificationsConfig>& Config() const { return config_; }

 private:
  std::optional<NotificationsConfig> config_;
  bool isImagesLoaded_ = false;
};

}  // namespace game
