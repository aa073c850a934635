/*
 * Parses the notification text, passes the record to the listeners on the event bus, stores it,
 * and later fetches the pictures it names. LoadConfig has to come before LoadNotificationImages:
 * without a record the picture pass fetches nothing, yet still reports the pictures as loaded. The
 * outcome of each download is written into the stored record.
 */
#include "content/configs/NotificationLoader.h"

#include "content/configs/MainConfigLoader.h"
#include "content/services/ContentServices.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/helpers/Json.h"
#include "foundation/platform/UrlCacheFiles.h"

namespace game {

void NotificationLoader::OnSuccessDownload(const std::string& json) {
  AbstractTextLoader::OnSuccessDownload(json);
  LoadConfig(json);
}

void NotificationLoader::LoadConfig(const std::string& json) {
  // {"configs":[]} becomes {"notificationsConfigs":[]}. A text with the newer key passes
  // unchanged, because the quotes are part of the searched word.
  const std::string text = MainConfigLoader::ReplaceAll(json, "\"configs\"", "\"notificationsConfigs\"");
  // Declared outside the try so that a failed parse still leaves a default record to announce and
  // store.
  NotificationsConfig config;
  try {
    config = JSON::FromText<NotificationsConfig>(text, "notification config");
  } catch (const std::exception& e) {
    DebugLog::LogError(std::string("Failed to parse notification config, going on with an empty one: ") + e.what());
  }
  // Listeners are told before the move below empties the local record, so Config() still returns
  // the former one while they run.
  EventBus::RaiseEvent<INotificationsContentListener>(
      [&config](INotificationsContentListener* listener) { listener->OnDownloadNotificationConfig(config); });
  config_ = std::move(config);
}

engine::Task<void> NotificationLoader::LoadNotificationImages() {
  if (config_) {
    for (auto& notification : config_->scheduledNotification) {
      if (notification.imagePath.empty()) continue;
      co_await LoadNotificationImage(notification);
    }
  }
  // Set before the event, so a listener that asks IsImagesLoaded gets true. Failed downloads do
  // not prevent it, but an exception from a picture skips both the flag and the event.
  isImagesLoaded_ = true;
  EventBus::RaiseEvent<INotificationsContentListener>(
      [](INotificationsContentListener* listener) { listener->OnDownloadImages(); });
}

engine::Task<void> NotificationLoader::LoadNotificationImage(SerializableScheduledNotification& notification) {
  IContentWeb* web = Web();
  if (web == nullptr) throw std::logic_error("notification pictures asked for before the downloader was set");
  ContentWebRequest request;
  request.url = notification.imagePath;
  request.asTexture = true;
  request.caching = ContentCaching::LocalFirst;
  request.cachePath = UrlCacheFiles::PersistentFileFor("notifications", notification.imagePath);
  ContentWebResult result = co_await web->Get(std::move(request));
  // A failed download is recorded in the flag and logged, not thrown, so the pictures after it are
  // still tried.
  notification.IsSuccessLoadImage = result.ok;
  if (!result.ok) engine::PlatformLog::Info(notification.imagePath + " load fail");
}

}  // namespace game
