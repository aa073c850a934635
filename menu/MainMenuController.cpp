/*
 * Runs the main menu as a chain of owned parts tied together by one mode value.
 * InitializeComponents has to come first: it builds the button view, the glide data, the dolls
 * controller and the drag handler, then puts them on the bus. Enabling and disabling the component
 * only adds or removes those subscriptions. Init then derives the mode from the event statuses,
 * starts the matching view animation and queues the start roll. A picked doll comes back through
 * OnDollChoosen, which turns the current mode into the settings given to the game opener.
 */
#include "menu/MainMenuController.h"

#include <stdexcept>

#include "engine/async/FrameWait.h"
#include "engine/core/DestroyToken.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

// For a pick in InstaContest mode: the game opens on the dress-up screen instead of the record's
// skin-care default, with the pet category disabled.
MenuGameSceneSettings InstaContestSettings() {
  MenuGameSceneSettings s;
  s.GameMode = kGameModeInstaContestDressup;
  s.StartScreen = kStartScreenDressUp;
  s.StartCategory = kCategoryPet;
  s.DisabledCategories = {kCategoryPet};
  return s;
}

MenuGameSceneSettings DatingSettings() {
  MenuGameSceneSettings s;
  s.GameMode = kGameModeDating;
  return s;
}

// dollsOnStart returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<std::string> kNoDolls;

}  // namespace

MainMenuController::MainMenuController()
    : instaContestModeAdditionalSettings_(InstaContestSettings()), datingModeAdditionalSettings_(DatingSettings()) {}

// A copy takes over only the two scene references. The built parts, services, mode and
// subscription state start fresh, so the copy needs its own SetServices and InitializeComponents.
MainMenuController::MainMenuController(const MainMenuController& other)
    : ComponentT(other),
      mainMenuSettings(other.mainMenuSettings),
      moveMoveCoroutineController(other.moveMoveCoroutineController),
      instaContestModeAdditionalSettings_(InstaContestSettings()),
      datingModeAdditionalSettings_(DatingSettings()) {}

MainMenuController::~MainMenuController() = default;

void MainMenuController::InitializeComponents() {
  if (_isInitializeComponents) return;
  Settings::MainMenuSettings* settings = mainMenuSettings.Get();
  // Thrown before anything is built and with the flag still false, so the call can be repeated
  // once settings are assigned.
  if (settings == nullptr) throw std::invalid_argument("MainMenuController: no main menu settings");
  _uiControllerMainMenu = std::make_unique<UIControllerMainMenu>(settings->uiSettingsMainMenu);
  if (MoveMoveCoroutineController* glide = moveMoveCoroutineController.Get()) {
    glide->Init(settings->moveCoroutineControllerData, settings->Layout());
  }
  _dollsStateController = std::make_unique<DollsStateController>(*settings, services_);
  // The drag handler keeps references to two objects obtained from the dolls controller, so that
  // controller must be built first and must outlive the handler.
  _senderEvents = std::make_unique<MainMenu::SenderEventsDragHandler>(_dollsStateController->calculatorScrollDeviation(),
                                                                       _dollsStateController->PositionSwapper());
  // Set only after every part exists, because OnEnable and OnDisable take this flag as leave to
  // dereference them.
  _isInitializeComponents = true;
  SubscribeComponents();
}

void MainMenuController::OnEnable() {
  if (_isInitializeComponents) SubscribeComponents();
}

void MainMenuController::OnDisable() {
  if (_isInitializeComponents) UnsubscribeComponents();
}

void MainMenuController::SubscribeComponents() {
  // Whichever comes first, the root's InitializeComponents or the scene enabling the menu, the parts
  // end up on the bus once.
  if (subscribed_) return;
  subscribed_ = true;
  // The handler captures this; the returned id is the only means UnsubscribeComponents has to take
  // it off again.
  pickHandlerId_ = _dollsStateController->AddDollChoosen([this](const std::string& name) { OnDollChoosen(name); });
  Subscribe();
  _dollsStateController->SubscribeComponent();
  _senderEvents->Subscribe();
}

void MainMenuController::UnsubscribeComponents() {
  if (!subscribed_) return;
  subscribed_ = false;
  _dollsStateController->RemoveDollChoosen(pickHandlerId_);
  Unsubscribe();
  _dollsStateController->UnsubscribeComponent();
  _senderEvents->Unsubscribe();
}

void MainMenuController::Init() {
  UpdateMenuModeByEventsStatus();
  StartInitialMoveCoroutine(engine::Ref<MainMenuController>(this)).Forget();
}

// Dating wins when both events are active: dating status 1 with contest status 2 gives Dating. An
// empty contest status never equals 2, so without a contest manager the mode stays Default.
void MainMenuController::UpdateMenuModeByEventsStatus() {
  MenuMode mode = MenuMode::Default;
  if (services_.eventsStatus != nullptr) {
    if (services_.eventsStatus->DatingStatus() == kDatingStatusOnDate) {
      mode = MenuMode::Dating;
    } else if (services_.eventsStatus->InstaContestStatus() == kInstaContestStatusSelectingDoll) {
      mode = MenuMode::InstaContest;
    }
  }
  currentMode_ = mode;
  UpdateUIView(engine::Ref<MainMenuController>(this)).Forget();
}

// Holds until the next Init, which works the mode out again from the statuses. Picks follow the
// new mode at once, without waiting for the view animation.
void MainMenuController::SetMode(MenuMode mode) {
  currentMode_ = mode;
  UpdateUIView(engine::Ref<MainMenuController>(this)).Forget();
}

// Static, with the reference held as a parameter, because the task is not awaited. Before
// InitializeComponents there is no view, so only the stored mode changes.
engine::Task<void> MainMenuController::UpdateUIView(engine::Ref<MainMenuController> self) {
  using Mode = UIControllerMainMenu::UIControllerMainMenuMode;
  if (!self || !self->_uiControllerMainMenu) co_return;
  const Mode view = self->currentMode_ == MenuMode::Dating         ? Mode::DateMode
                    : self->currentMode_ == MenuMode::InstaContest ? Mode::InstaContest
                                                                   : Mode::Default;
  // Returning to the menu in an unchanged mode must not replay the slide.
  if (view == self->_uiControllerMainMenu->UIMode()) co_return;
  co_await self->_uiControllerMainMenu->AnimateViewMode(view);
}

engine::Task<void> MainMenuController::StartInitialMoveCoroutine(engine::Ref<MainMenuController> self) {
  if (!self || !self->_dollsStateController) co_return;
  engine::CancellationToken token = engine::GetCancellationTokenOnDestroy(*self);
  DollsStateController* dolls = self->_dollsStateController.get();
  // Polls through a raw pointer to a controller this component owns, which is why the waits take
  // the token tied to the component's destruction.
  std::function<bool()> spawned = [dolls] { return dolls->AllLocalDollsSpawned(); };
  co_await engine::WaitUntil(spawned, token);
  co_await engine::NextFrame(token);
  if (MoveMoveCoroutineController* glide = self->moveMoveCoroutineController.Get()) glide->StartMoveOnStartGame();
}

void MainMenuController::OnDollChoosen(const std::string& dollName) {
  if (services_.gameOpener == nullptr) {
    DebugLog::LogError("MainMenuController: no game opener for " + dollName);
    return;
  }
  // Stays empty in Default mode, which tells the opener to use its own defaults. Dating sends game
  // mode 5, InstaContest game mode 2.
  std::optional<MenuGameSceneSettings> settings;
  if (currentMode_ == MenuMode::Dating) settings = datingModeAdditionalSettings_;
  if (currentMode_ == MenuMode::InstaContest) settings = instaContestModeAdditionalSettings_;
  services_.gameOpener->OpenGame(dollName, settings).Forget();
}

const std::vector<std::string>& MainMenuController::dollsOnStart() const {
  Settings::MainMenuSettings* settings = mainMenuSettings.Get();
  return settings != nullptr ? settings->dollsLoadedOnStart : kNoDolls;
}

// Not a coroutine itself: calling too early throws straight at the caller, not through the
// returned task. The other doll methods below follow the same rule.
engine::Task<void> MainMenuController::ReplaceCreatedDoll(std::string dollName) {
  if (!_dollsStateController) throw std::logic_error("ReplaceCreatedDoll before InitializeComponents");
  return _dollsStateController->ReplaceCreatedDoll(std::move(dollName));
}

engine::Task<void> MainMenuController::ReplaceLoadingPlaceholderToDoll(std::string dollName) {
  if (!_dollsStateController) throw std::logic_error("ReplaceLoadingPlaceholderToDoll before InitializeComponents");
  return _dollsStateController->ReplaceLoadingPlaceholderToDoll(std::move(dollName));
}

engine::Task<void> MainMenuController::AddDoll(std::string dollName) {
  if (!_dollsStateController) throw std::logic_error("AddDoll before InitializeComponents");
  return _dollsStateController->AddNewDoll(std::move(dollName));
}

void MainMenuController::AddLoadingPlaceholderDoll(const std::string& dollName) {
  if (!_dollsStateController) throw std::logic_error("AddLoadingPlaceholderDoll before InitializeComponents");
  _dollsStateController->AddLoadingPlaceholderDoll(dollName);
}

void MainMenuController::ShowLoading() {
  Settings::MainMenuSettings* settings = mainMenuSettings.Get();
  if (LoadingCircle* circle = settings != nullptr ? settings->loadingCircle.Get() : nullptr) circle->StartRotate();
}

void MainMenuController::HideLoading() {
  Settings::MainMenuSettings* settings = mainMenuSettings.Get();
  if (LoadingCircle* circle = settings != nullptr ? settings->loadingCircle.Get() : nullptr) circle->StopRotateAndHide();
}

}  // namespace game
