#pragma once
// The photo screen's buttons: the photo, the next backdrop, sending the doll to the weekly contest and
// playing an instant contest with her; and the next-online-contest button of the instant contest's
// result table.

#include <string>

#include "engine/async/Task.h"
#include "engine/ui/UiEvent.h"
#include "foundation/buttons/AbstractButton.h"

namespace game {

/// Takes the photo (with its backdrop) and keeps it.
class ScreenShotButton : public engine::ComponentT<ScreenShotButton, AnimatedButton> {
 public:
  std::string buttonId;
  std::string ButtonID() const override { return buttonId; }

 protected:
  void OnClick() override;
};

/// Shows the next backdrop.
class BackGroundButton : public engine::ComponentT<BackGroundButton, AnimatedButton> {
 public:
  std::string buttonId;
  engine::UiEvent<> OnClickEvent;
  std::string ButtonID() const override { return buttonId; }

 protected:
  void OnClick() override { OnClickEvent.Invoke(); }
};

/// Opens the weekly contest's choice of the doll to send.
class SendDollButton : public engine::ComponentT<SendDollButton, AnimatedButton> {
 public:
  std::string buttonId;
  std::string ButtonID() const override { return buttonId; }

 protected:
  void OnClick() override;
};

/// Saves the doll with her picture and starts an offline instant contest with her.
class PlayICOfflineButton : public engine::ComponentT<PlayICOfflineButton, AnimatedButton> {
 public:
  std::string ButtonID() const override { return "PlayICOffline"; }
  /// The save and the start; nobody awaits it.
  static engine::Task<void> SaveCurrerntDollAndStartInstaContest();

 protected:
  void OnClick() override { SaveCurrerntDollAndStartInstaContest().Forget(); }
};

/// Back to the main menu and on to the next online instant contest.
class NextICOnlineButton : public engine::ComponentT<NextICOnlineButton, AnimatedButton> {
 public:
  std::string ButtonID() const override { return "NextICOnline"; }

 protected:
  void OnClick() override;
};

}  // namespace game
