/*
 * Runs the preparation of a play as a coroutine and keeps the screen sequence's bus subscription
 * in step with the controller's life. The mode is turned into a set of flags, and each flagged
 * screen is awaited before the next one starts, so what the dress-up screen made can be handed to
 * the photo screen. A missing screen is logged and passed over, while a copy-look game without its
 * data ends with an exception. The controller can be destroyed during any await, so it is looked
 * up again after each one.
 */
#include "app/root/GameController.h"

#include <stdexcept>
#include <string>

#include "engine/async/OperationCanceledException.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

void NotInScene(const char* what) {
  engine::PlatformLog::Warning(std::string("GameController: no ") + what + " in the scene; not prepared");
}

// A chain resumed after its controller was destroyed stops there.
GameController& Alive(const engine::Ref<GameController>& self) {
  // The returned reference is good only until the next co_await; after that the caller has to ask
  // again.
  GameController* controller = self.Get();
  if (controller == nullptr) throw engine::OperationCanceledException();
  return *controller;
}

}  // namespace

ScreensOfMode ScreensOfMode::For(GameMode mode) {
  switch (mode) {
    case GameMode::Unknown:
      return {};
    case GameMode::DressUp:
    case GameMode::Dating:
      return {.dressUp = true, .care = true, .photo = true, .podium = false};
    case GameMode::InstaContestDressup:
      return {.dressUp = true, .care = false, .photo = false, .podium = true};
    case GameMode::InstaContestVote:
      return {.dressUp = false, .care = false, .photo = false, .podium = true};
    case GameMode::CopyLook:
      return {.dressUp = true, .care = false, .photo = true, .podium = false};
  }
  // Reached only by a value outside the enumerators, such as a number cast to GameMode; no screen
  // is prepared for it.
  return {};
}

// subscribed_ is not copied and starts false, so the copy's own Awake decides when it subscribes.
GameController::GameController(const GameController& other)
    : engine::ComponentT<GameController, EntityBehaviour>(other),
      skinCareController(other.skinCareController),
      dressUpController(other.dressUpController),
      podiumController(other.podiumController),
      screenShotScreenController(other.screenShotScreenController),
      upButtonsController(other.upButtonsController),
      gameScreensController(other.gameScreensController) {}

void GameController::SetGameScreensController(std::shared_ptr<IGameScreensSequence> sequence) {
  // The old sequence leaves the bus before the assignment, which may release its last owner while
  // the bus still knows it by raw pointer.
  if (subscribed_ && gameScreensController) EventBus::Unsubscribe(gameScreensController.get());
  gameScreensController = std::move(sequence);
  if (subscribed_ && gameScreensController) EventBus::Subscribe(gameScreensController.get());
}

void GameController::Awake() {
  // Set even without a sequence, so that one handed over later is subscribed at once by
  // SetGameScreensController.
  subscribed_ = true;
  // The scene may hand the sequence over after this; a game opened without one says so then.
  if (gameScreensController) EventBus::Subscribe(gameScreensController.get());
}

void GameController::OnDestroy() {
  if (subscribed_ && gameScreensController) EventBus::Unsubscribe(gameScreensController.get());
  // A sequence set after this point is stored but no longer subscribed.
  subscribed_ = false;
}

void GameController::Reset() {
  if (gameScreensController) gameScreensController->Reset();
}

engine::Task<void> GameController::Init(std::shared_ptr<DollData> dollData, AdditionalGameSceneSettings additionalSettings) {
  return RunInit(this, std::move(dollData), std::move(additionalSettings));
}

// Static, with its arguments taken by value: the coroutine keeps its own copies across awaits and
// never relies on `this`.
engine::Task<void> GameController::RunInit(engine::Ref<GameController> self, std::shared_ptr<DollData> dollData,
                                           AdditionalGameSceneSettings settings) {
  GameController& start = Alive(self);
  const GameMode mode = settings.GameMode;
  const ScreensOfMode screens = ScreensOfMode::For(mode);
  // Runs before the copy-look checks, so a play refused by them has already reset the previous
  // pages.
  start.Reset();

  // Made for every mode, so the screens get a non-null record; outside copy-look games its two
  // parts stay empty.
  auto copyLook = std::make_shared<ScreenDependenciesCopyLook>();
  if (mode == GameMode::CopyLook) {
    if (!settings.CopyLookDataManager) throw std::invalid_argument("GameController: a copy-look game needs its source");
    const Data::DollPreviewWithDollData& example = settings.CopyLookDataManager->ExampleDollData();
    if (!example.DollData) throw std::invalid_argument("GameController: the copy-look example carries no doll record");
    if (!dollData) throw std::invalid_argument("GameController: a copy-look game needs the player's doll");
    copyLook->CopyLookManager = settings.CopyLookDataManager;
    // Without a dress-up screen the comparer stays null and the preparation goes on.
    if (IDressUpScreen* dressUp = start.dressUpController.Get()) {
      copyLook->DollStateComparer = dressUp->MakeDollStateComparer(example.DollData->DollState(), dollData->DollState());
    } else {
      NotInScene("dress-up screen to compare the looks");
    }
  }

  engine::Ref<engine::Component> dollHolder;
  if (screens.dressUp) {
    if (IDressUpScreen* dressUp = start.dressUpController.Get()) {
      DressUpScreenDependencies dependencies;
      dependencies.CopyLookDependencies = copyLook;
      DressUpScreenParams params;
      params.GameMode = mode;
      params.DollData = dollData;
      params.StartCategory = settings.StartCategory;
      params.ActiveItems = settings.ActiveItems;
      params.DisabledCategories = settings.DisabledCategories;
      co_await dressUp->InitializeScreen(std::move(dependencies), std::move(params));
      // Read only now because InitializeScreen sets the holder, and through Alive(self) because
      // `start` may be gone after the await.
      if (IDressUpScreen* after = Alive(self).dressUpController.Get()) dollHolder = after->DollHolder();
    } else {
      NotInScene("dress-up screen");
    }
  }
  if (screens.care) {
    if (ISkinCareScreen* care = Alive(self).skinCareController.Get()) {
      // A play without a doll passes an empty name.
      std::string dollName = dollData ? dollData->DollName() : std::string();
      co_await care->InitializeScreen(std::move(dollName));
    } else {
      NotInScene("care screen");
    }
  }
  if (screens.photo) {
    if (IScreenShotScreen* photo = Alive(self).screenShotScreenController.Get()) {
      ScreenShotScreenDependencies dependencies;
      // Still empty here if the dress-up screen was missing.
      dependencies.DollHolder = dollHolder;
      dependencies.CopyLookDependencies = copyLook;
      ScreenShotScreenParams params;
      params.GameMode = mode;
      co_await photo->InitializeScreen(std::move(dependencies), std::move(params));
    } else {
      NotInScene("photo screen");
    }
  }
  // Nothing below awaits, so this one reference serves to the end.
  GameController& done = Alive(self);
  if (screens.podium) {
    if (IPodiumScreen* podium = done.podiumController.Get()) {
      podium->InitializeScreen();
    } else {
      NotInScene("podium screen");
    }
  }
  if (IUpButtons* buttons = done.upButtonsController.Get()) {
    buttons->SetGameMode(mode, copyLook);
  } else {
    engine::PlatformLog::Warning("GameController: no top buttons in the scene; the mode is not handed to them");
  }
  // The page counts only when the play opens on dress-up: with a StartScreenIndex of 2 the
  // sequence gets 2, while any other start screen gets 0. It has to be read after the dress-up
  // screen was prepared.
  int startPage = 0;
  if (settings.StartScreen == ScreenNames::DressUp) {
    if (IDressUpScreen* dressUp = done.dressUpController.Get()) startPage = dressUp->StartScreenIndex();
  }
  if (done.gameScreensController) {
    done.gameScreensController->Init(mode, settings.StartScreen, startPage);
  } else {
    engine::PlatformLog::Warning("GameController: no screen sequence in the scene; the game screens do not start");
  }
}

}  // namespace game
