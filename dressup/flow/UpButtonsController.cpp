/*
 * Shows the top buttons a page allows, passes next and previous on over the bus, and takes the
 * home and complete buttons through each mode's way out to the main menu. OnEnable and OnDisable
 * bracket the bus subscription through which page changes arrive. Next, home and complete each
 * have a flag that drops further clicks while their task runs. The tasks hold an engine::Ref to
 * the controller and look it up again after a wait, because it may have been destroyed by then.
 */
#include "dressup/flow/UpButtonsController.h"

#include <exception>

#include "app/root/GManager.h"
#include "app/root/ICopyLookDataManager.h"
#include "app/root/IProgressAwards.h"
#include "app/root/InstaContestTypes.h"
#include "app/saves/SaveManager.h"
#include "content/services/DatingChallenge.h"
#include "dressup/copylook/DressUpByExampleController.h"
#include "engine/async/FrameWait.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"

namespace game {
namespace {

bool Has(UpButtonsAllow allow, UpButtonsAllow flag) {
  return (static_cast<int>(allow) & static_cast<int>(flag)) != 0;
}

// A button that is not set is skipped, so a scene may leave some of them out.
void Show(AbstractButton* button, bool shown) {
  if (button == nullptr) return;
  if (shown) {
    button->Enable();
  } else {
    button->Disable();
  }
}

// The local position is saved and written back, so a button at (10, -20, 0) under one canvas sits
// at (10, -20, 0) under the next, whatever that means on screen.
void Reparent(engine::Component* button, engine::Transform* parent) {
  if (button == nullptr) return;
  engine::Transform& t = button->transform();
  const engine::Vec3 local = t.localPosition();
  t.SetParent(parent, false);
  t.SetLocalPosition(local);
}

IPopUpManager* PopUps() {
  GManager* root = GManager::Instance();
  return root != nullptr ? static_cast<IPopUpManager*>(root->fields.popUpManager) : nullptr;
}

// Without a root this logs and finishes normally, so callers carry on as if the menu had been
// opened.
engine::Task<void> OpenMainMenu() {
  GManager* root = GManager::Instance();
  if (root == nullptr) {
    engine::PlatformLog::Error(
        "UpButtonsController: no application root in the scene; the main menu is not opened");
    co_return;
  }
  co_await root->OpenMainMenu(SreenSwitchAllowAction::All);
}

}  // namespace

// A copy gets the button references and the two callbacks. The game mode, copy-look data, listener
// handles, subscription and in-progress flags are not taken over: a copy has to register its own
// listeners and be given its mode through SetGameMode.
UpButtonsController::UpButtonsController(const UpButtonsController& other)
    : IGlobalSubscriber(other),
      ComponentT(other),
      IUpButtons(other),
      IUpButtonsController(other),
      IGamePageChangeListener(other),
      prevButton(other.prevButton),
      nextButton(other.nextButton),
      homeButton(other.homeButton),
      completeButton(other.completeButton),
      datingButton(other.datingButton),
      takeDollScreenShot(other.takeDollScreenShot),
      isAllBadOnFaceDestroyedOnThisScreen(other.isAllBadOnFaceDestroyedOnThisScreen) {}

void UpButtonsController::Reflect(engine::FieldVisitor& v) {
  v.Reference("prevButton", prevButton);
  v.Reference("nextButton", nextButton);
  v.Reference("homeButton", homeButton);
  v.Reference("completeButton", completeButton);
  v.Reference("datingButton", datingButton);
}

void UpButtonsController::Awake() {
  // The listeners keep a reference instead of `this`, so a click that arrives after the controller
  // is gone does nothing.
  engine::Ref<UpButtonsController> self(this);
  if (DefaultAnimatedButton* home = homeButton.Get()) {
    homeListener_ = home->onClick().AddListener([self] {
      if (UpButtonsController* c = self.Get()) c->OnHomeButtonClick().Forget();
    });
  }
  if (DefaultAnimatedButton* complete = completeButton.Get()) {
    completeListener_ = complete->onClick().AddListener([self] {
      if (UpButtonsController* c = self.Get()) c->OnCompleteButtonClick().Forget();
    });
  }
}

// The buttons are separate objects and may live longer than the controller, so its listeners are
// taken off by the handles kept in Awake.
void UpButtonsController::OnDestroy() {
  if (DefaultAnimatedButton* home = homeButton.Get()) home->onClick().RemoveListener(homeListener_);
  if (DefaultAnimatedButton* complete = completeButton.Get())
    complete->onClick().RemoveListener(completeListener_);
}

namespace {

void QuitDate() {
  if (IDailyDatingChallenge* dating = DailyDatingChallenge()) {
    dating->DatingChallengeQuit();
  } else {
    engine::PlatformLog::Warning("UpButtonsController: nothing in the scene answers the date; nothing is quit");
  }
}

}  // namespace

// The flag pairs each Subscribe with one Unsubscribe, even if enabling or disabling is reported
// twice.
void UpButtonsController::OnEnable() {
  if (subscribed_) return;
  EventBus::Subscribe(this);
  subscribed_ = true;
}

void UpButtonsController::OnDisable() {
  if (!subscribed_) return;
  EventBus::Unsubscribe(this);
  subscribed_ = false;
}

// Has to come before the buttons are synced for a new game: the date button depends on the mode,
// and home and complete choose their way out by it.
void UpButtonsController::SetGameMode(GameMode mode, std::shared_ptr<ScreenDependenciesCopyLook> copyLook) {
  gameMode = mode;
  dependenciesCopyLook = std::move(copyLook);
}

void UpButtonsController::SyncAllowedButtons(UpButtonsAllow allow) {
  Show(homeButton.Get(), Has(allow, UpButtonsAllow::Home));
  Show(prevButton.Get(), Has(allow, UpButtonsAllow::Prev));
  Show(nextButton.Get(), Has(allow, UpButtonsAllow::Next));
  Show(completeButton.Get(), Has(allow, UpButtonsAllow::Complete));
  // The date button only ever shows in a dating game, and only while the date is on: its controller
  // knows the date's status.
  const bool datingAllowed = Has(allow, UpButtonsAllow::Daiting) && gameMode == GameMode::Dating;
  // When a date controller listens, it gets the answer and decides. Without one the button can
  // only be hidden here: if the date is allowed, it stays as it is.
  if (EventBus::HasList<IGameOpenDatingWindowButtonController>()) {
    EventBus::RaiseEvent<IGameOpenDatingWindowButtonController>(
        [datingAllowed](IGameOpenDatingWindowButtonController* c) { c->ToggleDatingButton(datingAllowed); });
  } else if (AbstractButton* dating = datingButton.Get(); dating != nullptr && !datingAllowed) {
    dating->Disable();
  }
}

// The pulse is stopped before the move, so it does not carry over to the new canvas. A null parent
// leaves the buttons where they are but still updates which of them show.
void UpButtonsController::MoveOnDifferentCanvas(engine::Transform* parent, ScreenNames /*screenName*/,
                                                UpButtonsAllow buttonsAllow) {
  if (NextButton* next = nextButton.Get()) next->StopAnimate();
  if (parent != nullptr) {
    Reparent(nextButton.Get(), parent);
    Reparent(prevButton.Get(), parent);
    Reparent(homeButton.Get(), parent);
    Reparent(completeButton.Get(), parent);
    Reparent(datingButton.Get(), parent);
  }
  SyncAllowedButtons(buttonsAllow);
}

void UpButtonsController::OnScreenChanged(UpButtonsAllow buttonsAllow) {
  SyncAllowedButtons(buttonsAllow);
  CheckPulse(this).Forget();
}

// Waits a frame before asking for the current screen, so the answer comes after the rest of this
// frame's page change. The controller is looked up only after the wait. A pulse survives only on
// the care screen with the blemish callback set and returning true; on any other screen it stops.
engine::Task<void> UpButtonsController::CheckPulse(engine::Ref<UpButtonsController> self) {
  co_await engine::NextFrame();
  UpButtonsController* c = self.Get();
  if (c == nullptr) co_return;
  NextButton* next = c->nextButton.Get();
  if (next == nullptr || !next->IsAnimated()) co_return;
  IScreenController* screens = EventBus::GetSubscribers<IScreenController>().FirstOrDefault();
  GameScreen* current = screens != nullptr ? screens->CurrentScreen() : nullptr;
  // The care screen's blemish list answers whether its page is clear; until it does, the pulse stops.
  const bool clear = current != nullptr && current->screenName == ScreenNames::SkinCare &&
                     c->isAllBadOnFaceDestroyedOnThisScreen && c->isAllBadOnFaceDestroyedOnThisScreen();
  if (!clear) next->StopAnimate();
}

void UpButtonsController::OnAllBadOnFaceDestroy() {
  if (NextButton* next = nextButton.Get()) next->AnimateToNextScreen();
}

// The flag is set before the task starts, so a second click in the same frame is already dropped.
void UpButtonsController::OnNextButtonClick() {
  if (_isMovedNow) return;
  _isMovedNow = true;
  NextDebounced(this).Forget();
}

// The click is passed on at once; only the release waits. A second click three frames later is
// ignored, and after six frames clicks count again.
engine::Task<void> UpButtonsController::NextDebounced(engine::Ref<UpButtonsController> self) {
  EventBus::RaiseEvent<IGameScreensController>([](IGameScreensController* s) { s->OnNextButtonClick(); });
  co_await engine::DelayFrame(6, engine::FrameTiming::LateUpdate);
  if (UpButtonsController* c = self.Get()) c->_isMovedNow = false;
}

void UpButtonsController::OnPrevButtonClick() {
  EventBus::RaiseEvent<IGameScreensController>([](IGameScreensController* s) { s->OnPrevButtonClick(); });
}

// A click while the first is still being handled gets a finished task and opens no second
// question.
engine::Task<void> UpButtonsController::OnHomeButtonClick() {
  if (homeButtonInProgress) return engine::Task<void>::Completed();
  homeButtonInProgress = true;
  return Home(this);
}

// A dress-up game asks before leaving, because leaving this way stores nothing. The other modes
// first tell their own service that the player quits and then open the main menu without asking.
engine::Task<void> UpButtonsController::Home(engine::Ref<UpButtonsController> self) {
  // Read once, before any wait, so the later steps do not need the controller to be alive.
  const GameMode mode = self->gameMode;
  std::exception_ptr failure;
  try {
    if (mode == GameMode::DressUp) {
      bool confirmed = false;
      IPopUpManager* popUps = PopUps();
      PopUp* popUp = popUps != nullptr ? popUps->OnCallPopUp(PopUpName::ConfirmationExitGame) : nullptr;
      // The cast gives null for a null pointer too, so a missing manager, a missing pop-up and a
      // pop-up of another type all end in the warning with `confirmed` still false.
      if (auto* question = dynamic_cast<IConfirmationPopUp*>(popUp)) {
        confirmed = co_await question->Confirmation();
      } else {
        engine::PlatformLog::Warning(
            "UpButtonsController: no exit confirmation in the scene; the game stays");
      }
      if (confirmed) co_await OpenMainMenu();
    } else {
      if (mode == GameMode::CopyLook) {
        if (ICopyLookDataManager* source = self->CopyLookSource()) source->OnChallangeQuit();
      }
      if (mode == GameMode::InstaContestDressup || mode == GameMode::InstaContestVote) {
        ExitInstaContestToMainMenu();
      } else if (mode == GameMode::Dating) {
        QuitDate();
      }
      co_await OpenMainMenu();
    }
  } catch (const engine::OperationCanceledException&) {
    // Kept for the caller and rethrown after the flag is cleared. Other standard exceptions are
    // logged and end here.
    failure = std::current_exception();
  } catch (const std::exception& e) {
    engine::PlatformLog::Error(std::string("UpButtonsController: home failed: ") + e.what());
  }
  // Cleared on every path, so a failed step never leaves the button dead.
  if (UpButtonsController* c = self.Get()) c->homeButtonInProgress = false;
  if (failure) std::rethrow_exception(failure);
}

engine::Task<void> UpButtonsController::OnCompleteButtonClick() {
  if (completeButtonInProgress) return engine::Task<void>::Completed();
  completeButtonInProgress = true;
  return Complete(this);
}

// For a dress-up game the order is picture, record, main menu, gallery. Without a doll or a save
// manager nothing is stored, but the menu still opens. A copy-look game goes through its data
// source; if there is none, it leaves like the remaining modes.
engine::Task<void> UpButtonsController::Complete(engine::Ref<UpButtonsController> self) {
  const GameMode mode = self->gameMode;
  std::exception_ptr failure;
  try {
    if (mode == GameMode::DressUp) {
      GManager* root = GManager::Instance();
      DollData* current = root != nullptr ? root->GetCurrentDollData() : nullptr;
      Saves::SaveManager* saves = Saves::SaveManager::Instance();
      if (current == nullptr || saves == nullptr) {
        engine::PlatformLog::Error("UpButtonsController: no doll or no save manager; the doll is not stored");
      } else {
        std::shared_ptr<engine::Texture> picture =
            self->takeDollScreenShot ? self->takeDollScreenShot() : nullptr;
        if (picture) {
          // The preview file holds the picture once it is written: the texture goes on every path.
          try {
            saves->SaveDollPreview(*current, *picture);
          } catch (...) {
            picture->Destroy();
            // Passed on to the outer handler, so a preview that fails to write also skips storing
            // the record and opening the menu.
            throw;
          }
          picture->Destroy();
        } else {
          engine::PlatformLog::Warning(
              "UpButtonsController: the doll's picture could not be taken; she is stored without a preview");
        }
        // The record belongs to the dress-up screen, which keeps it until the main menu closes the game.
        std::shared_ptr<DollData> record(std::shared_ptr<DollData>{}, current);
        // The pointer is built by aliasing an empty shared_ptr: it reaches the doll but owns
        // nothing and will not delete her. She therefore has to stay alive until the save ends,
        // which is why it is awaited before the main menu is opened.
        const int id = co_await saves->SaveDollAsync(record);
        engine::PlatformLog::Info("UpButtonsController: " + current->DollName() + " is stored as doll " +
                                  std::to_string(id));
      }
      co_await OpenMainMenu();
      IPopUpManager* popUps = PopUps();
      try {
        // Asked for only after the menu has been opened. The inner handler takes just
        // std::invalid_argument; other standard exceptions go to the outer ones.
        if (popUps != nullptr) popUps->OnCallPopUp(PopUpName::GalleryPanel);
      } catch (const std::invalid_argument&) {
        engine::PlatformLog::Warning(
            "UpButtonsController: the gallery is not in the game yet; the main menu stays");
      }
    } else if (ICopyLookDataManager* source = mode == GameMode::CopyLook ? self->CopyLookSource() : nullptr) {
      // The menu is passed as a callable and not started here, so CompleteCopyLook decides when
      // the player leaves.
      co_await CompleteCopyLook(*source, [] { return OpenMainMenu(); });
    } else {
      if (mode == GameMode::Dating) QuitDate();
      co_await OpenMainMenu();
    }
  } catch (const engine::OperationCanceledException&) {
    failure = std::current_exception();
  } catch (const std::exception& e) {
    engine::PlatformLog::Error(std::string("UpButtonsController: complete failed: ") + e.what());
  }
  // Looked up again because opening the main menu may have destroyed the controller; then there is
  // no flag left to clear.
  if (UpButtonsController* c = self.Get()) c->completeButtonInProgress = false;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace game
