/*
 * Keeps list_, the record of what is scheduled, in step with the device service, the downloaded
 * config and the saved preferences. Config downloads, pictures, language changes and contest times
 * arrive as calls, while a loop refreshes the reminders. Each path cancels by stored id, sends
 * again through the back end's SendNotification and records the id it returns. Texts come from
 * config_, so nothing can be sent until a config has arrived. The back ends at the end turn a key
 * or an entry into a service call or, on iOS, just an id.
 */
#include "services/notifications/NotificationsManager.h"

#include <algorithm>

#include "app/prefs/GameDataManager.h"
#include "engine/async/FrameWait.h"
#include "engine/platform/DateTimeFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/UrlCacheFiles.h"

namespace game {
namespace {

// A refresh cancels all five kinds but schedules only the two listed below, so entries of the
// other kinds left in a saved list are cleared too.
constexpr NotificationComeBackTypeEnum kAllReminders[] = {
    NotificationComeBackTypeEnum::comeBack1, NotificationComeBackTypeEnum::comeBack3,
    NotificationComeBackTypeEnum::comeBack5, NotificationComeBackTypeEnum::comeBack7,
    NotificationComeBackTypeEnum::comeBack30};
constexpr NotificationComeBackTypeEnum kScheduledReminders[] = {NotificationComeBackTypeEnum::comeBack7,
                                                                NotificationComeBackTypeEnum::comeBack30};

// Holds its own share of the alive flag, which is tested after each delay and before self is used,
// so the loop ends once the manager is destroyed.
engine::Task<void> ReminderLoop(NotificationsManager* self, std::shared_ptr<bool> alive) {
  while (*alive) {
    try {
      self->ResetReminderNotifications();
    } catch (const std::exception& e) {
      // One bad refresh never ends the reminders: the next minute tries again.
      engine::PlatformLog::Error(std::string("NotificationsManager: the reminders were not refreshed: ") +
                                 e.what());
    }
    co_await engine::Delay(NotificationsManager::kReminderRefreshSeconds);
  }
}

}  // namespace

NotificationsManager::NotificationsManager(NotificationsManagerServices services)
    : services_(std::move(services)) {
  // Checked before subscribing, so a manager that fails to construct is never left on the bus.
  if (services_.gameData == nullptr || services_.clock == nullptr) {
    throw std::invalid_argument("NotificationsManager needs the game data and the clock");
  }
  EventBus::Subscribe(this);
}

// Clearing the shared flag ends the reminder loop and releases the coroutines still waiting on
// this manager.
NotificationsManager::~NotificationsManager() {
  *alive_ = false;
  EventBus::Unsubscribe(this);
}

std::string NotificationsManager::ReminderKey(NotificationComeBackTypeEnum kind) {
  switch (kind) {
    case NotificationComeBackTypeEnum::comeBack1:
      return "notification.comeBack1";
    case NotificationComeBackTypeEnum::comeBack3:
      return "notification.comeBack3";
    case NotificationComeBackTypeEnum::comeBack5:
      return "notification.comeBack5";
    case NotificationComeBackTypeEnum::comeBack7:
      return "notification.comeBack7";
    case NotificationComeBackTypeEnum::comeBack30:
      return "notification.comeBack30";
  }
  // Reached only by a value outside the enum, which is treated as the seven-day reminder.
  return "notification.comeBack7";
}

engine::DateTime NotificationsManager::Now() const {
  return services_.clock->LocalNow();
}

// The first localization manager found on the bus decides; the result is the numeric value that
// config texts are matched against.
int NotificationsManager::CurrentLanguage() {
  if (const SubscribersList* list = EventBus::ListOf<ILocalizationManager>()) {
    for (IGlobalSubscriber* s : list->List) {
      if (auto* localization = dynamic_cast<ILocalizationManager*>(s)) {
        return static_cast<int>(localization->CurrLanguage().name);
      }
    }
  }
  return kEnglish;
}

// Loads once, on first use. Without this, a save made early in the run would overwrite the stored
// list with an empty one.
void NotificationsManager::EnsureLoaded() {
  if (!loaded_) LoadScheduledNotifications();
}

void NotificationsManager::LoadScheduledNotifications() {
  list_ = services_.gameData->GetScheduledNotification();
  loaded_ = true;
}

void NotificationsManager::SaveScheduledNotifications() {
  EnsureLoaded();
  services_.gameData->SaveScheduledNotification(list_);
}

// A date without a UTC mark is returned as parsed, so callers can compare the result directly with
// Now() and with the dates in list_.
std::optional<engine::DateTime> NotificationsManager::RecordDate(
    const SerializableScheduledNotification& record) const {
  std::optional<engine::DateTime> date = engine::ParseDateTime(record.date);
  if (!date) {
    engine::PlatformLog::Warning("NotificationsManager: the notification '" + record.key +
                                 "' has no readable date ('" + record.date + "'); skipped");
    return std::nullopt;
  }
  // A date with a zone is an instant: shown on the device's own clock.
  if (date->Kind() == engine::DateTimeKind::Utc) return services_.clock->ToLocal(*date);
  return date;
}

std::optional<NotificationData> NotificationsManager::SetNotificationData(const std::string& key,
                                                                          int language) const {
  if (!config_) return std::nullopt;
  // Only the first block for a language is searched. A missing block and a missing key both give
  // null, and either one leads to the English lookup.
  auto find = [&](int lang) -> const NotificationTexts* {
    for (const LanguageWithConfigList& texts : config_->notificationsConfigs) {
      if (texts.language != lang) continue;
      for (const NotificationTexts& entry : texts.configsList) {
        if (entry.key == key) return &entry;
      }
      return nullptr;
    }
    return nullptr;
  };
  const NotificationTexts* texts = find(language);
  if (texts == nullptr && language != kEnglish) texts = find(kEnglish);
  // One non-empty text is enough: a header without a description is still sent.
  if (texts == nullptr || (texts->header.empty() && texts->description.empty())) {
    engine::PlatformLog::Warning("NotificationsManager: no text for '" + key + "' in language " +
                                 std::to_string(language) + " nor in English; not scheduled");
    return std::nullopt;
  }
  return NotificationData{texts->header, texts->description, {}};
}

engine::Task<void> NotificationsManager::InitCommon() {
  EnsureLoaded();
  std::shared_ptr<bool> alive = alive_;
  // Destruction and quitting also count as ready, so the wait can end in those cases; the check
  // after it tells them from a finished download. The alive flag is tested first because the other
  // tests read members. An unset isInitialDownload means there is nothing to wait for.
  std::function<bool()> ready = [this, alive] {
    if (!*alive) return true;
    if (services_.applicationQuitting && services_.applicationQuitting()) return true;
    return !services_.isInitialDownload || services_.isInitialDownload();
  };
  co_await engine::WaitUntil(ready);
  if (!*alive || (services_.applicationQuitting && services_.applicationQuitting())) co_return;
  ResetReminderNotificationsEveryFewMinutes();
}

void NotificationsManager::ResetReminderNotificationsEveryFewMinutes() {
  // The flag is never cleared, so a second call cannot start a parallel loop.
  if (reminderLoopRunning_) return;
  reminderLoopRunning_ = true;
  ReminderLoop(this, alive_).Forget();
}

// Replaces the reminders with new ones counted from now. Kind 7 gives 7 * 86400 = 604800 seconds
// and kind 30 gives 2592000, so each refresh pushes both dates forward and they come due only
// after the game has stopped refreshing them.
void NotificationsManager::ResetReminderNotifications() {
  EnsureLoaded();
  for (NotificationComeBackTypeEnum kind : kAllReminders) CancelAllNotificationsOfType(ReminderKey(kind));
  for (NotificationComeBackTypeEnum kind : kScheduledReminders) {
    const double seconds = static_cast<int>(kind) * MultiplayerForConvertingDaysToSeconds;
    if (seconds < 1) continue;
    const engine::DateTime fireTime = Now().AddSeconds(seconds);
    const std::string key = ReminderKey(kind);
    if (std::optional<int> id = SendNotification(key, seconds)) list_.push_back({fireTime, key, *id, {}});
  }
  SaveScheduledNotifications();
}

// Entries are cancelled before they are erased, since the ids the service needs are held only in
// the list.
void NotificationsManager::CancelAllNotificationsOfType(const std::string& key) {
  EnsureLoaded();
  for (const ScheduledNotification& entry : list_) {
    if (entry.key == key) CancelNotification(entry.id);
  }
  std::erase_if(list_, [&key](const ScheduledNotification& entry) { return entry.key == key; });
}

// Trims both the caller's config and list_, using a single reading of the clock. A date equal to
// now counts as past. Dropped list entries are not cancelled, as their time has already come.
void NotificationsManager::DeletePastNotifications(NotificationsConfig& config) {
  const engine::DateTime now = Now();
  std::erase_if(config.scheduledNotification, [&](const SerializableScheduledNotification& record) {
    const std::optional<engine::DateTime> date = RecordDate(record);
    return !date || *date <= now;
  });
  std::erase_if(list_, [&now](const ScheduledNotification& entry) { return entry.date <= now; });
  SaveScheduledNotifications();
}

// An entry survives only if a record has both its key and its exact date, so a record moved to
// another time has its old notification cancelled here and a new one sent by
// OnDownloadNotificationConfig. Reminders without a matching record go too, until the next
// refresh.
void NotificationsManager::DeleteRemovedFromConfigNotification(const NotificationsConfig& config) {
  std::vector<ScheduledNotification> kept;
  for (const ScheduledNotification& entry : list_) {
    const bool inConfig =
        std::any_of(config.scheduledNotification.begin(), config.scheduledNotification.end(),
                    [&](const SerializableScheduledNotification& record) {
                      const std::optional<engine::DateTime> date = RecordDate(record);
                      return record.key == entry.key && date && *date == entry.date;
                    });
    if (inConfig) {
      kept.push_back(entry);
    } else {
      CancelNotification(entry.id);
    }
  }
  list_ = std::move(kept);
}

// The pointer refers into list_ and is good only until entries are added or removed.
ScheduledNotification* NotificationsManager::FindEntry(const std::string& key, engine::DateTime date) {
  for (ScheduledNotification& entry : list_) {
    if (entry.key == key && entry.date == date) return &entry;
  }
  return nullptr;
}

void NotificationsManager::OnDownloadNotificationConfig(const NotificationsConfig& downloaded) {
  EnsureLoaded();
  // A copy, because DeletePastNotifications removes records from it.
  NotificationsConfig config = downloaded;
  DeletePastNotifications(config);
  DeleteRemovedFromConfigNotification(config);
  // Stored before the sending loop, because SendNotification takes its texts from config_. The
  // flag set next releases a contest routine waiting for those texts.
  config_ = config;
  isInicialised_ = true;
  for (const SerializableScheduledNotification& record : config.scheduledNotification) {
    const std::optional<engine::DateTime> date = RecordDate(record);
    // Records already scheduled are left alone, so downloading the same config twice schedules
    // nothing twice. A repeated key and date within one config also finds the entry its first copy
    // added.
    if (!date || FindEntry(record.key, *date) != nullptr) continue;
    ScheduledNotification entry{*date, record.key, 0, {}};
    if (std::optional<int> id = SendNotification(entry)) {
      entry.id = *id;
      list_.push_back(entry);
    }
  }
  SaveScheduledNotifications();
}

void NotificationsManager::OnDownloadImages() {
  if (!config_) return;
  for (const SerializableScheduledNotification& record : config_->scheduledNotification) {
    if (record.imagePath.empty()) continue;
    const std::string picture = UrlCacheFiles::PersistentFileFor("notifications", record.imagePath);
    // The loader marks its own copy of the record; the cached file tells the same.
    if (!record.IsSuccessLoadImage && (picture.empty() || !engine::Files::Exists(picture))) continue;
    const std::optional<engine::DateTime> date = RecordDate(record);
    ScheduledNotification* entry = date ? FindEntry(record.key, *date) : nullptr;
    if (entry == nullptr) {
      engine::PlatformLog::Warning("NotificationsManager: the picture of '" + record.key +
                                   "' belongs to no scheduled notification; skipped");
      continue;
    }
    // The picture is passed along when a notification is scheduled, so the entry gets its path
    // first and is then cancelled and sent again under a new id.
    entry->imagePath = picture;
    CancelNotification(entry->id);
    if (std::optional<int> id = SendNotification(*entry)) entry->id = *id;
  }
  SaveScheduledNotifications();
}

// Texts are fixed at scheduling, so dated notifications are cancelled and sent again in the new
// language.
void NotificationsManager::OnChangeLanguage() {
  if (!config_) return;
  for (const SerializableScheduledNotification& record : config_->scheduledNotification) {
    const std::optional<engine::DateTime> date = RecordDate(record);
    ScheduledNotification* entry = date ? FindEntry(record.key, *date) : nullptr;
    if (entry == nullptr) continue;
    CancelNotification(entry->id);
    if (std::optional<int> id = SendNotification(*entry)) entry->id = *id;
  }
  // Renews the reminders' texts and also saves the list, including the ids changed above.
  ResetReminderNotifications();
}

void NotificationsManager::OnGetServerTime(float timeNextStatus, ContestStatus contestStatus,
                                           bool isContestant) {
  OnGetServerTimeRoutine(timeNextStatus, contestStatus, isContestant).Forget();
}

// Both contest keys are cleared first, so at most the notice for the coming phase remains and a
// player who is not an entrant gets none. The wait is for the config, which holds the texts.
engine::Task<void> NotificationsManager::OnGetServerTimeRoutine(float timeNextStatus,
                                                                ContestStatus contestStatus,
                                                                bool isContestant) {
  EnsureLoaded();
  CancelAllNotificationsOfType(std::string(contestBaseKey) + "0");
  CancelAllNotificationsOfType(std::string(contestBaseKey) + "1");
  if (!isContestant) co_return;
  std::shared_ptr<bool> alive = alive_;
  std::function<bool()> initialised = [this, alive] { return !*alive || isInicialised_; };
  co_await engine::WaitUntil(initialised);
  if (!*alive) co_return;
  // The key names the phase to come: status 0 gives a key ending in 1, any other status one ending
  // in 0. With timeNextStatus at 3600, the notice is dated an hour from now.
  const std::string key = std::string(contestBaseKey) + (static_cast<int>(contestStatus) == 0 ? "1" : "0");
  if (std::optional<int> id = SendNotification(key, timeNextStatus)) {
    list_.push_back({Now().AddSeconds(timeNextStatus), key, *id, {}});
  }
  SaveScheduledNotifications();
}

void AndroidNotificationsManager::InitNotifications() {
  InitRoutine().Forget();
}

// The reminder loop starts only after the permission step has finished and the handler is in
// place. A received id is cancelled at the service, while list_ is left as it is.
engine::Task<void> AndroidNotificationsManager::InitRoutine() {
  co_await service_.RegisterChannelAndAskPermission();
  service_.SetReceivedHandler([this](int id) { CancelNotification(id); });
  co_await InitCommon();
}

std::optional<int> AndroidNotificationsManager::SendNotification(const std::string& key, double seconds) {
  std::optional<NotificationData> data = SetNotificationData(key, CurrentLanguage());
  if (!data) return std::nullopt;
  return service_.Schedule(Now().AddSeconds(seconds), *data);
}

// Uses the entry's own date and picture path, so sending it again keeps its time and changes only
// texts and picture.
std::optional<int> AndroidNotificationsManager::SendNotification(const ScheduledNotification& entry) {
  std::optional<NotificationData> data = SetNotificationData(entry.key, CurrentLanguage());
  if (!data) return std::nullopt;
  data->picturePath = entry.imagePath;
  return service_.Schedule(entry.date, *data);
}

// One above the largest id in the list, or 2 for an empty list: ids 2 and 5 give 6. Callers must
// add an entry to the list before asking again, or the same id is returned.
int IOSNotificationsManager::CandidateId() const {
  const auto& list = ScheduledNotificationsList();
  if (list.empty()) return 2;
  int largest = list.front().id;
  for (const ScheduledNotification& entry : list) largest = std::max(largest, entry.id);
  return largest + 1;
}

// The text lookup serves only as a check, so a notification without text is skipped here as on the
// other back end.
std::optional<int> IOSNotificationsManager::SendNotification(const std::string& key, double /*seconds*/) {
  if (!SetNotificationData(key, CurrentLanguage())) return std::nullopt;
  return CandidateId();
}

std::optional<int> IOSNotificationsManager::SendNotification(const ScheduledNotification& entry) {
  if (!SetNotificationData(entry.key, CurrentLanguage())) return std::nullopt;
  return CandidateId();
}

}  // namespace game
