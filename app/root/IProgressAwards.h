#pragma once
// Star points, as every game mode hands them out. The progress controller subscribes under
// IProgressAwards; care, dress-up, the photo screen and the contests award through it.

#include "engine/async/Task.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

/// The award operations of the progress controller.
class IProgressAwards : public virtual IGlobalSubscriber {
 public:
  /// Adds and stores the points, plays the award (or rank-up) overlay and tells the progress listeners;
  /// completes when all that is over. Fewer than one point does nothing and completes at once.
  virtual engine::Task<void> Award(int awardedPoints) = 0;
  /// Award(1).
  virtual engine::Task<void> AwardOne() = 0;
};
GAME_BUS_INTERFACE(IProgressAwards);

namespace progress_awards_detail {
inline IProgressAwards* Controller() {
  const SubscribersList* list = EventBus::ListOf<IProgressAwards>();
  if (list != nullptr) {
    for (IGlobalSubscriber* s : list->List) {
      if (auto* awards = dynamic_cast<IProgressAwards*>(s)) return awards;
    }
  }
  engine::PlatformLog::Warning("ProgressAwards: nothing in the scene answers the star award; skipped");
  return nullptr;
}
inline engine::Task<void> Nothing() {
  co_return;
}
}  // namespace progress_awards_detail

/// Awards through the scene's progress controller; without one the award is logged and skipped.
inline engine::Task<void> AwardStars(int awardedPoints) {
  IProgressAwards* controller = progress_awards_detail::Controller();
  if (controller == nullptr) return progress_awards_detail::Nothing();
  return controller->Award(awardedPoints);
}

/// AwardStars(1).
inline engine::Task<void> AwardOneStar() {
  IProgressAwards* controller = progress_awards_detail::Controller();
  if (controller == nullptr) return progress_awards_detail::Nothing();
  return controller->AwardOne();
}

}  // namespace game
