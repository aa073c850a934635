/*
 * Prepares the photo screen for one game mode, then reacts to entering, leaving and closing it.
 * InitializeScreen has to come first, because it stores the mode and the doll holder that the
 * later hooks read. The preparation runs in static coroutines that hold a Ref to the screen and
 * look it up again before using it after a wait; a screen that has gone ends them with a
 * cancellation. Dress-up and copy-look take their backdrops from the doll, while a date brings its
 * own backdrop and boy.
 */
#include "menu/screen/ScreenShotScreenController.h"

#include "app/root/IProgressAwards.h"
#include "content/loaders/AdditionalItemsAssetLoader.h"
#include "content/loaders/DownloadManager.h"
#include "dressup/copylook/DressUpByExampleController.h"
#include "dressup/doll/DollDressUp.h"
#include "dressup/doll/DollHolder.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/platform/Log.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/IProgressWithCount.h"
#include "foundation/popups/PopUp.h"

namespace game {

void ScreenShotScreenController::Reflect(engine::FieldVisitor& v) {
  v.Reference("screenSettings", screenSettings);
  v.Reference("dollParent", screenShotScreenSettings.dollParent);
  v.Reference("dollOnDateParent", screenShotScreenSettings.dollOnDateParent);
  v.Reference("screenShotButton", screenShotButton);
  v.Reference("screenShotButtonOnDate", screenShotButtonOnDate);
  v.Reference("sendDollButtonController", sendDollButtonController);
  v.Reference("backgroundButton", backgroundButton);
  v.Reference("backGroundController", backGroundController);
  v.Reference("celebrationAnimationController", celebrationAnimationController);
  v.Reference("playICOfflineButtonController", playICOfflineButtonController);
  v.Reference("dollScannerController", dollScannerController);
  v.Reference("boyOnDate", boyOnDate);
}

// The holder is stored as a plain component, so the cast gives null when none was set or it is of
// another type. Callers test the result before playing an animation or reading backdrops.
DollDressUp* ScreenShotScreenController::HeldDoll() const {
  auto* holder = dynamic_cast<DollHolder*>(dollHolder.Get());
  return holder != nullptr ? holder->Doll() : nullptr;
}

// Button references may be empty and are then skipped. The contest flag drives both the send
// button and the play button, so these two are switched together.
void ScreenShotScreenController::ShowButtons(bool background, bool photo, bool photoOnDate, bool contest) {
  auto show = [](AbstractButton* button, bool on) {
    if (button == nullptr) return;
    if (on) {
      button->Enable();
    } else {
      button->Disable();
    }
  };
  show(backgroundButton.Get(), background);
  show(screenShotButton.Get(), photo);
  show(screenShotButtonOnDate.Get(), photoOnDate);
  if (SendDollButtonController* send = sendDollButtonController.Get()) send->MarkAsEnabled(contest);
  if (PlayICOnlineButtonController* play = playICOfflineButtonController.Get()) play->MarkAsEnabled(contest);
}

engine::Task<void> ScreenShotScreenController::InitializeScreen(ScreenShotScreenDependencies dependencies,
                                                                ScreenShotScreenParams params) {
  return Initialize(this, std::move(dependencies), std::move(params));
}

// Static and given a Ref instead of using this, because the component can be destroyed while the
// coroutine waits. The dependencies and params are taken by value so that they live in the
// coroutine's own frame.
engine::Task<void> ScreenShotScreenController::Initialize(engine::Ref<ScreenShotScreenController> self,
                                                          ScreenShotScreenDependencies dependencies,
                                                          ScreenShotScreenParams params) {
  ScreenShotScreenController* screen = self.Get();
  if (screen == nullptr) throw engine::OperationCanceledException();
  // Stored before the first co_await, so the screen hooks already see this game's mode and doll
  // while the backdrops load.
  screen->gameMode = params.GameMode;
  screen->dollHolder = dependencies.DollHolder;
  screen->copyLookDependencies = dependencies.CopyLookDependencies;
  switch (params.GameMode) {
    case GameMode::DressUp:
      screen->ShowButtons(true, true, false, true);
      co_await LoadBackdrops(self);
      break;
    case GameMode::CopyLook:
      screen->ShowButtons(false, false, false, false);
      co_await LoadBackdrops(self);
      if (DollScannerController* scanner =
              self.Get() != nullptr ? self->dollScannerController.Get() : nullptr) {
        // Without copy-look dependencies the scanner is still initialised, but with null for both
        // the manager and the comparer.
        scanner->Init(self->copyLookDependencies ? self->copyLookDependencies->CopyLookManager : nullptr,
                      self->copyLookDependencies ? self->copyLookDependencies->DollStateComparer : nullptr);
      }
      break;
    case GameMode::Dating:
      screen->ShowButtons(false, false, true, false);
      co_await SetUpDate(self);
      break;
    default:
      break;
  }
}

// Shared by dress-up and copy-look. It asks the loader for the sprites named in the doll's
// dependencies, with the loading popup open during the wait, and hands the result to the backdrop
// controller.
engine::Task<void> ScreenShotScreenController::LoadBackdrops(engine::Ref<ScreenShotScreenController> self) {
  ScreenShotScreenController* screen = self.Get();
  if (screen == nullptr) throw engine::OperationCanceledException();
  DollDressUp* doll = screen->HeldDoll();
  AdditionalItemsAssetLoader* loader = DownloadManager::AdditionalItemsLoader();
  if (doll == nullptr || loader == nullptr) {
    engine::PlatformLog::Warning(std::string("ScreenShotScreenController: no ") +
                                 (doll == nullptr ? "doll" : "content") +
                                 " to take the backdrops from; the photo screen shows none");
    // The empty list replaces whatever an earlier game handed over, and the preparation then ends
    // normally instead of failing.
    if (BackGroundChangeController* backdrops = screen->backGroundController.Get()) backdrops->SetData({});
    co_return;
  }
  // This is a copy, because the list is moved into the loader below and the doll has to keep her
  // own.
  std::vector<std::string> names = doll->dependencies.backGrounds;
  PopUp* shown = nullptr;
  EventBus::RaiseEvent<IPopUpManager>(
      [&](IPopUpManager* m) { shown = m->OnCallPopUp(PopUpName::LoadingProgress); });
  // If no popup manager answers, shown stays null and the cast gives null as well. The same
  // happens when the popup does not count progress, so the load can run with a null progress.
  IProgressWithCount* progress = dynamic_cast<IProgressWithCount*>(shown);
  std::vector<std::shared_ptr<engine::Sprite>> sprites =
      co_await loader->LoadBackgroundsDoll(std::move(names), progress);
  // Closed before the screen is looked up again, so a screen destroyed during the load does not
  // leave the popup open.
  EventBus::RaiseEvent<IPopUpManager>([](IPopUpManager* m) { m->OnClosePopUp(PopUpName::LoadingProgress); });
  ScreenShotScreenController* after = self.Get();
  if (after == nullptr) throw engine::OperationCanceledException();
  // Warns only when nothing at all was loaded. With three sprites of which one is null there is no
  // warning, and the list goes on with its null entry in place.
  if (sprites.empty() ||
      std::all_of(sprites.begin(), sprites.end(), [](const auto& s) { return s == nullptr; })) {
    engine::PlatformLog::Warning("ScreenShotScreenController: the doll has no backdrop that could be loaded");
  }
  if (BackGroundChangeController* backdrops = after->backGroundController.Get())
    backdrops->SetData(std::move(sprites));
}

IBoyOnDatePhotoScreen* ScreenShotScreenController::Boy() const {
  return dynamic_cast<IBoyOnDatePhotoScreen*>(boyOnDate.Get());
}

// Waits for the current date's record, then sets its backdrop and spawns its boy. When no date is
// to be had it returns without touching either, so the rest of the screen still works.
engine::Task<void> ScreenShotScreenController::SetUpDate(engine::Ref<ScreenShotScreenController> self) {
  IDailyDatingChallenge* dating = DailyDatingChallenge();
  if (dating == nullptr) {
    engine::PlatformLog::Warning("ScreenShotScreenController: nothing in the scene answers the date; no boy");
    co_return;
  }
  // The local shared_ptr keeps this holder alive through the wait below, even if the challenge
  // moves on to another date meanwhile.
  std::shared_ptr<DatingInfoHolder> holder = dating->GetCurrentDatingChallengeStateInfo()->CurrentDatingInfo;
  std::shared_ptr<const DatingChallengeInfo> date;
  try {
    date = co_await holder->GetDatingChallengeInfo();
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    // The date cannot be had: the screen keeps what it shows.
    engine::PlatformLog::Error(std::string("ScreenShotScreenController: the date could not be had: ") + e.what());
    co_return;
  }
  ScreenShotScreenController* screen = self.Get();
  if (screen == nullptr) throw engine::OperationCanceledException();
  // The wait can also end without an exception and without a date; the screen then stays as it is.
  if (!date) co_return;
  if (BackGroundChangeController* backdrops = screen->backGroundController.Get()) backdrops->SetData({BoyBackground(*date)});
  if (IBoyOnDatePhotoScreen* boy = screen->Boy()) boy->SpawnSpineBoy(BoySpine(*date));
}

// The holder itself is moved, not a copy of the doll, so this has to run again on each entry to
// fetch her from wherever she was last placed. If the holder or the mode's parent is missing, she
// stays where she is.
void ScreenShotScreenController::GetDollOnThisScreen() {
  engine::Component* holder = dollHolder.Get();
  const bool onDate = gameMode == GameMode::Dating;
  engine::GameObject* parent =
      onDate ? screenShotScreenSettings.dollOnDateParent.Get() : screenShotScreenSettings.dollParent.Get();
  if (holder == nullptr || parent == nullptr) return;
  engine::Transform& place = holder->transform();
  place.SetParent(&parent->transform(), false);
  // Scale and position are reset because the holder may bring values from its previous place.
  // Rotation is not touched.
  place.SetLocalScale({1, 1, 1});
  place.SetLocalPosition({0, 0, 0});
}

// The doll is placed before her animation or the scan starts. An unknown mode only places her.
void ScreenShotScreenController::OnEnterScreen() {
  GetDollOnThisScreen();
  DollDressUp* doll = HeldDoll();
  switch (gameMode) {
    case GameMode::DressUp:
      if (doll != nullptr) doll->PlayScreenShotAnimation();
      if (CelebrationAnimationController* celebration = celebrationAnimationController.Get()) {
        celebration->ShowAnimation();
      }
      break;
    case GameMode::Dating: {
      if (IBoyOnDatePhotoScreen* boy = Boy()) boy->OnGirlMeet();
      if (doll != nullptr) doll->PlayHappyAnimation();
      EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) { audio->PlaySoundsOnStartDate(); });
      // A date pays one star, the first time the doll arrives on it.
      if (IDailyDatingChallenge* dating = DailyDatingChallenge()) {
        // The target has to be tested before the next call marks it as achieved; in the other
        // order the star would not be paid. On a second entry the target is already achieved, so
        // nothing is awarded. Forget lets the award run on without holding up the screen.
        if (!dating->CurrentDatingTargetAchieved()) AwardOneStar().Forget();
        dating->SetCurrentDatingChallengeTargetAchieved();
      }
      break;
    }
    case GameMode::CopyLook:
      // Each copy-look entry starts a scan when there is a scanner, and the celebration follows
      // only if the result is exactly 5. The null test must stay on the left of the condition.
      if (DollScannerController* scanner = dollScannerController.Get();
          scanner != nullptr && scanner->StartScan() == 5) {
        if (CelebrationAnimationController* celebration = celebrationAnimationController.Get())
          celebration->ShowAnimation();
      }
      break;
    default:
      break;
  }
}

// Undoes only what entering started. The backdrops and the boy come from InitializeScreen, so they
// stay for the next entry in the same game.
void ScreenShotScreenController::OnLeftScreen() {
  if (DollScannerController* scanner = dollScannerController.Get()) scanner->Reset();
  if (CelebrationAnimationController* celebration = celebrationAnimationController.Get())
    celebration->HideAnimation();
}

// Repeats the clean-up of leaving and also takes down what InitializeScreen prepared. The boy is
// destroyed only in dating mode, the one mode that spawns him.
void ScreenShotScreenController::OnCloseScreen() {
  if (DollScannerController* scanner = dollScannerController.Get()) scanner->Reset();
  if (IBoyOnDatePhotoScreen* boy = Boy(); boy != nullptr && gameMode == GameMode::Dating) boy->DestroySpineBoy();
  if (BackGroundChangeController* backdrops = backGroundController.Get()) backdrops->OnExitToMainMenu();
  if (CelebrationAnimationController* celebration = celebrationAnimationController.Get())
    celebration->HideAnimation();
}

}  // namespace game
