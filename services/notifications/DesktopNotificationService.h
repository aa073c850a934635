#pragma once
// The desktop's local-notification service: it keeps what the game schedules while the game runs and,
// once a notification is due, shows it through the desktop's notification service (or logs it where
// there is none). Nothing survives the process; the game's saved list is what a later run works from.

#include <functional>
#include <memory>
#include <vector>

#include "engine/notify/DesktopNotifier.h"
#include "engine/platform/Clock.h"
#include "services/notifications/NotificationsManager.h"

namespace game {

class DesktopNotificationService final : public ILocalNotificationService {
 public:
  /// Both borrowed.
  DesktopNotificationService(engine::IDesktopNotifier& notifier, const engine::IClock& clock)
      : notifier_(notifier), clock_(clock) {}
  ~DesktopNotificationService() override { *alive_ = false; }
  DesktopNotificationService(const DesktopNotificationService&) = delete;
  DesktopNotificationService& operator=(const DesktopNotificationService&) = delete;

  /// Starts the once-a-second check for due notifications.
  engine::Task<void> RegisterChannelAndAskPermission() override;
  int Schedule(engine::DateTime date, const NotificationData& data) override;
  void Cancel(int id) override;
  void SetReceivedHandler(std::function<void(int)> handler) override { received_ = std::move(handler); }

  /// Shows every notification due at the clock's local now; the number shown.
  int ShowDue();

  struct Pending {
    int id = 0;
    engine::DateTime date;
    NotificationData data;
  };
  const std::vector<Pending>& PendingNotifications() const { return pending_; }

 private:
  engine::IDesktopNotifier& notifier_;
  const engine::IClock& clock_;
  std::vector<Pending> pending_;
  std::function<void(int)> received_;
  int nextId_ = 1;
  bool checking_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
