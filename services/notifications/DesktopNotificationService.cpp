/*
 * Keeps scheduled notifications in memory and, about once a second, hands those that have fallen
 * due to the desktop notifier, then reports each id to the received handler.
 */
#include "services/notifications/DesktopNotificationService.h"

#include <algorithm>

#include "engine/async/FrameWait.h"

namespace game {
namespace {

// The shared flag outlives the service, so after each delay the loop can test it before touching
// self.
engine::Task<void> CheckEverySecond(DesktopNotificationService* self, std::shared_ptr<bool> alive) {
  while (*alive) {
    self->ShowDue();
    co_await engine::Delay(1.0, engine::DelayType::Realtime);
  }
}

}  // namespace

engine::Task<void> DesktopNotificationService::RegisterChannelAndAskPermission() {
  if (!checking_) {
    checking_ = true;
    CheckEverySecond(this, alive_).Forget();
  }
  co_return;
}

int DesktopNotificationService::Schedule(engine::DateTime date, const NotificationData& data) {
  const int id = nextId_++;
  pending_.push_back({id, date, data});
  return id;
}

void DesktopNotificationService::Cancel(int id) {
  std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
}

int DesktopNotificationService::ShowDue() {
  const engine::DateTime now = clock_.LocalNow();
  std::vector<Pending> due;
  for (const Pending& p : pending_) {
    if (p.date <= now) due.push_back(p);
  }
  // Due entries leave pending_ before any handler runs, because a handler may call Cancel, which
  // edits the same vector.
  std::erase_if(pending_, [&now](const Pending& p) { return p.date <= now; });
  for (const Pending& p : due) {
    notifier_.Show(p.data.title, p.data.body, p.data.picturePath);
    if (received_) received_(p.id);
  }
  return static_cast<int>(due.size());
}

}  // namespace game
