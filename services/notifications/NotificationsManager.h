#pragma once
// Local notifications: "come back" reminders 7 and 30 days after the player last had the game open
// (pushed back every minute while it runs), the dated announcements of the downloaded notification
// config, and one notice of the weekly contest's next phase for an entrant. The manager decides what is
// scheduled, cancelled and re-scheduled and keeps what it scheduled in the preferences, so a later run
// can cancel or replace it; a back end talks to the device's notification service.
//
// The saved list is read before anything else touches it, config dates are ISO-8601 (a record whose date
// does not read is skipped with a log line), and a notification with no text in the current language
// falls back to English, or is skipped: none of these ever stops the set-up or the reminder loop.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/ScheduledNotification.h"
#include "app/root/StartupServices.h"
#include "content/records/NotificationsConfig.h"
#include "content/services/ContentServices.h"
#include "engine/async/Task.h"
#include "engine/platform/Clock.h"
#include "foundation/bus/IContestServerTimeReceiver.h"
#include "foundation/localization/ILocalizationManager.h"

namespace game {

class GameDataManager;

enum class NotificationComeBackTypeEnum {
  comeBack1 = 1,
  comeBack3 = 3,
  comeBack5 = 5,
  comeBack7 = 7,
  comeBack30 = 30
};

/// The texts and picture of one notification, as the back end hands them to the service.
struct NotificationData {
  std::string title;
  std::string body;
  std::string picturePath;
};

/// What the manager needs from the rest of the game; all borrowed.
struct NotificationsManagerServices {
  GameDataManager* gameData = nullptr;
  /// Local time of the device.
  const engine::IClock* clock = nullptr;
  /// True once the start-up's main and named configs are in.
  std::function<bool()> isInitialDownload;
  /// The application is quitting (the start-up wait ends without effect).
  std::function<bool()> applicationQuitting;
};

class NotificationsManager : public INotificationsManager,
                             public INotificationsContentListener,
                             public INotificationsStartup,
                             public IContestServerTimeReceiver {
 public:
  static constexpr double MultiplayerForConvertingDaysToSeconds = 86400;
  static constexpr const char* contestBaseKey = "notification.contest.status.";
  static constexpr int kEnglish = 10;
  static constexpr double kReminderRefreshSeconds = 60;

  /// Joins the bus for the whole run.
  explicit NotificationsManager(NotificationsManagerServices services);
  ~NotificationsManager() override;
  NotificationsManager(const NotificationsManager&) = delete;
  NotificationsManager& operator=(const NotificationsManager&) = delete;

  static std::string ReminderKey(NotificationComeBackTypeEnum kind);

  // --- the bus ---
  void OnDownloadNotificationConfig(const NotificationsConfig& config) override;
  void OnChangeLanguage() override;
  void OnDownloadImages() override;
  bool isInicialised() const { return isInicialised_; }

  // --- the back end ---
  void InitNotifications() override = 0;
  /// The id the service gave, or none when the notification has no text and was skipped.
  virtual std::optional<int> SendNotification(const std::string& key, double seconds) = 0;
  virtual std::optional<int> SendNotification(const ScheduledNotification& entry) = 0;
  virtual void CancelNotification(int id) = 0;

  // --- its own steps ---
  void OnGetServerTime(float timeNextStatus, ContestStatus contestStatus, bool isContestant) override;
  engine::Task<void> OnGetServerTimeRoutine(float timeNextStatus, ContestStatus contestStatus,
                                            bool isContestant);
  void ResetReminderNotificationsEveryFewMinutes();
  void ResetReminderNotifications();
  void CancelAllNotificationsOfType(const std::string& key);
  /// The config's records without those whose date is now or earlier (or does not read).
  void DeletePastNotifications(NotificationsConfig& config);
  void DeleteRemovedFromConfigNotification(const NotificationsConfig& config);
  void LoadScheduledNotifications();
  void SaveScheduledNotifications();

  const std::vector<ScheduledNotification>& ScheduledNotificationsList() const { return list_; }
  const std::optional<NotificationsConfig>& Config() const { return config_; }
  /// A config record's date read as ISO-8601, in local time; none (logged) when it does not read.
  std::optional<engine::DateTime> RecordDate(const SerializableScheduledNotification& record) const;
  /// The texts of `key` in `language` (English when that language or key has none); none without text.
  std::optional<NotificationData> SetNotificationData(const std::string& key, int language) const;
  engine::DateTime Now() const;

 protected:
  /// The common set-up the back end runs at the end of InitNotifications.
  engine::Task<void> InitCommon();
  /// The current language of the localization on the bus (English without one).
  static int CurrentLanguage();
  std::vector<ScheduledNotification>& List() { return list_; }

 private:
  void EnsureLoaded();
  ScheduledNotification* FindEntry(const std::string& key, engine::DateTime date);

  NotificationsManagerServices services_;
  std::vector<ScheduledNotification> list_;
  std::optional<NotificationsConfig> config_;
  bool isInicialised_ = false;
  bool loaded_ = false;
  bool reminderLoopRunning_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The device's local-notification service, as the Android-kind back end uses it.
class ILocalNotificationService {
 public:
  virtual ~ILocalNotificationService() = default;
  /// Registers the one channel; the service may ask the player's permission (awaited; granted or not,
  /// the set-up goes on).
  virtual engine::Task<void> RegisterChannelAndAskPermission() = 0;
  /// Schedules at the local date; returns the service's id.
  virtual int Schedule(engine::DateTime date, const NotificationData& data) = 0;
  virtual void Cancel(int id) = 0;
  /// Told of a notification of this game shown while it runs (its id).
  virtual void SetReceivedHandler(std::function<void(int)> handler) = 0;
};

/// The back end of the Android store kinds (and the desktop, whose service shows due notifications
/// while the game runs).
class AndroidNotificationsManager : public NotificationsManager {
 public:
  static constexpr const char* _channelId = "_channelId0";
  static constexpr const char* IconSmall = "icon_small";
  static constexpr const char* IconLarge = "icon_large";

  AndroidNotificationsManager(NotificationsManagerServices services, ILocalNotificationService& service)
      : NotificationsManager(std::move(services)), service_(service) {}

  void InitNotifications() override;
  std::optional<int> SendNotification(const std::string& key, double seconds) override;
  std::optional<int> SendNotification(const ScheduledNotification& entry) override;
  void CancelNotification(int id) override { service_.Cancel(id); }

 private:
  engine::Task<void> InitRoutine();
  ILocalNotificationService& service_;
};

/// The iOS back end: schedules nothing in this build and answers with ids of its own.
class IOSNotificationsManager final : public NotificationsManager {
 public:
  using NotificationsManager::NotificationsManager;
  void InitNotifications() override { InitCommon().Forget(); }
  std::optional<int> SendNotification(const std::string& key, double seconds) override;
  std::optional<int> SendNotification(const ScheduledNotification& entry) override;
  void CancelNotification(int /*id*/) override {}

 private:
  int CandidateId() const;
};

}  // namespace game
