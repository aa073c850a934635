#pragma once
// The one service interface behind the online and the offline instant contest, and the bus listeners
// of their status changes.

#include <optional>

#include "app/root/InstaContestTimeInfo.h"
#include "app/root/InstaContestTypes.h"
#include "contests/instant/InstaContestParticipantDolls.h"
#include "engine/async/Task.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

class IInstaContestManager {
 public:
  virtual ~IInstaContestManager() = default;
  virtual InstaContestMode Mode() const = 0;
  virtual InstaContestStatus CurrentStatus() const = 0;
  /// The schedule of the current online contest; the offline contest has none and throws.
  virtual const std::optional<InstaContestTimeInfo>& CurrentTimeInfo() const = 0;
  /// The dolls that walk the podium.
  virtual const std::optional<InstaContestParticipantDolls>& CurrentPerformDolls() const = 0;
  /// The ranked result.
  virtual const std::optional<InstaContestParticipantDolls>& CurrentResultTable() const = 0;
  /// Start taking part.
  virtual void OnEnter() = 0;
  /// Leave the contest from the main menu (online only).
  virtual void OnExit() = 0;
  /// The game screens are being set up in an instant-contest game mode.
  virtual void OnDressupInit() = 0;
  /// The podium screen has been entered.
  virtual void OnDressupEnter() = 0;
  /// The player went home from the game screens.
  virtual void OnExitToMainMenu() = 0;
  /// Every contestant has walked and been rated (offline only).
  virtual void OnCastAllVotes() = 0;
  /// Gives one contestant's rating; true when it counted.
  virtual engine::Task<bool> RequestGiveVote(int participantId, int votes) = 0;
};

/// Told of every status change of either manager, after the status is stored and before the status's
/// own actions run.
class IInstaContestStatusUpdateListener : public virtual IGlobalSubscriber {
 public:
  virtual void OnInstaContestStatusUpdate(InstaContestMode mode, InstaContestStatus newStatus) = 0;
};
GAME_BUS_INTERFACE(IInstaContestStatusUpdateListener);

}  // namespace game
