#pragma once
// The instant contest's vocabulary as the rest of the game sees it: its two modes, the steps of one
// contest, and the switch between the online and the offline contest that the photo screen, the top
// buttons, the main menu and the result table reach over the bus.

#include <cstdint>
#include <optional>

#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/bus/IGlobalSubscriber.h"

namespace game {

enum class InstaContestMode : int32_t { Nothing = 0, Offline = 1, Online = 2 };

/// The steps of one contest, as both managers use them.
enum class InstaContestStatus : int32_t {
  /// Never set by a manager; the podium's "no status seen yet".
  Off = 0,
  /// No contest in progress (the state at start and after every exit).
  WaitingUserActivity = 1,
  /// Online: the dressing window is open and the player picks a doll in the main menu.
  SelectingDoll = 2,
  /// Online: the player dresses the chosen doll.
  Dressing = 3,
  SendDressingData = 4,
  RequestingDolls = 5,
  Voting = 6,
  RequestingResult = 7,
  Resulting = 8,
  /// Online: the contest's end has passed after the results were shown.
  Done = 9,
};

inline const char* ToString(InstaContestMode mode) {
  switch (mode) {
    case InstaContestMode::Nothing:
      return "Nothing";
    case InstaContestMode::Offline:
      return "Offline";
    case InstaContestMode::Online:
      return "Online";
  }
  return "Nothing";
}

inline const char* ToString(InstaContestStatus status) {
  switch (status) {
    case InstaContestStatus::Off:
      return "Off";
    case InstaContestStatus::WaitingUserActivity:
      return "WaitingUserActivity";
    case InstaContestStatus::SelectingDoll:
      return "SelectingDoll";
    case InstaContestStatus::Dressing:
      return "Dressing";
    case InstaContestStatus::SendDressingData:
      return "SendDressingData";
    case InstaContestStatus::RequestingDolls:
      return "RequestingDolls";
    case InstaContestStatus::Voting:
      return "Voting";
    case InstaContestStatus::RequestingResult:
      return "RequestingResult";
    case InstaContestStatus::Resulting:
      return "Resulting";
    case InstaContestStatus::Done:
      return "Done";
  }
  return "Off";
}

/// The switch between the two instant-contest managers (the scene's InstaContestSwitchManagers).
class IInstaContestSwitchManagers : public virtual IGlobalSubscriber {
 public:
  /// Makes the mode's manager current and enters it.
  virtual void OnEnter(InstaContestMode mode) = 0;
  /// Tells the current manager that the player went home from the game screens, then forgets it.
  virtual void OnExitToMainMenu() = 0;
  /// The current manager's mode; Nothing without one.
  virtual InstaContestMode CurrentMode() const = 0;
  /// The current manager's status; none without a current manager.
  virtual std::optional<InstaContestStatus> CurrentStatus() const = 0;
};
GAME_BUS_INTERFACE(IInstaContestSwitchManagers);

namespace insta_contest_detail {
inline IInstaContestSwitchManagers* Switch(const char* what) {
  const SubscribersList* list = EventBus::ListOf<IInstaContestSwitchManagers>();
  if (list != nullptr) {
    for (IGlobalSubscriber* s : list->List) {
      if (auto* found = dynamic_cast<IInstaContestSwitchManagers*>(s)) return found;
    }
  }
  engine::PlatformLog::Warning(std::string("InstaContest: nothing in the scene answers ") + what +
                               "; skipped");
  return nullptr;
}
}  // namespace insta_contest_detail

/// Enters the instant contest of that mode through the scene's switch; without one it is logged.
inline void EnterInstaContest(InstaContestMode mode) {
  if (IInstaContestSwitchManagers* s = insta_contest_detail::Switch("the instant contest's entry"))
    s->OnEnter(mode);
}

/// Tells the scene's switch that the player went home; without one it is logged.
inline void ExitInstaContestToMainMenu() {
  if (IInstaContestSwitchManagers* s = insta_contest_detail::Switch("the instant contest's exit"))
    s->OnExitToMainMenu();
}

}  // namespace game
